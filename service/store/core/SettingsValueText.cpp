/*
 * Converts setting values to text and back. The parsers report no errors: they use the numeric
 * start of the text, ignore what follows and return 0 when there is no number. They differ on
 * values that are too large, where an integer stops at the nearest 64-bit limit and a float
 * becomes 0. Floats are first copied into a plain char string, because from_chars does not read
 * UTF-16.
 */
#include "service/store/core/SettingsValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace corv {

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

size_t SkipSpace(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  return i;
}

std::u16string Widen(const char* text, size_t length) { return std::u16string(text, text + length); }

}  // namespace

int64_t ParseSettingsInteger(std::u16string_view text) {
  size_t i = SkipSpace(text);
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  uint64_t magnitude = 0;
  bool saturated = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    uint64_t digit = static_cast<uint64_t>(text[i] - u'0');
    // Tests for overflow before multiplying, since the unsigned product would wrap unnoticed. Once
    // the flag is set it alone decides the result, whatever later digits do to the magnitude.
    if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
      saturated = true;
    } else {
      magnitude = magnitude * 10 + digit;
    }
  }
  constexpr uint64_t kMaxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (negative) {
    if (saturated || magnitude > kMaxPositive + 1) return std::numeric_limits<int64_t>::min();
    // The lowest int64_t has a magnitude of 2^63, one more than the highest positive value, so it
    // cannot be made by negating a cast and is returned directly.
    return magnitude == kMaxPositive + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
  }
  if (saturated || magnitude > kMaxPositive) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(magnitude);
}

float ParseSettingsFloat(std::u16string_view text) {
  size_t i = SkipSpace(text);
  // Copy the longest prefix of the form [sign] digits [. digits] [e [sign] digits]
  // as 8-bit text; anything else (names like "inf", hexadecimal) ends it.
  std::string number;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    // Only a minus is copied, because from_chars does not accept a leading plus.
    if (text[i] == u'-') number += '-';
    ++i;
  }
  size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]) && number.size() < 400; ++i, ++digits) number += static_cast<char>(text[i]);
  if (i < text.size() && text[i] == u'.') {
    number += '.';
    for (++i; i < text.size() && IsDigit(text[i]) && number.size() < 400; ++i, ++digits) number += static_cast<char>(text[i]);
  }
  if (digits == 0) return 0.0f;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) exponent += static_cast<char>(text[j++]);
    size_t exponentDigits = 0;
    for (; j < text.size() && IsDigit(text[j]) && exponentDigits < 6; ++j, ++exponentDigits) exponent += static_cast<char>(text[j]);
    // The exponent is built separately and added only if it has a digit, so "3e" and "3e+" both
    // read as 3.
    if (exponentDigits > 0) number += exponent;
  }
  double value = 0.0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  if (error != std::errc()) return 0.0f;
  // A double can hold values a float cannot, and converting those would be undefined: 1e39 passes
  // from_chars but gives 0 here.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return 0.0f;
  return static_cast<float>(value);
}

std::u16string FormatSettingsInteger(int64_t value) {
  char buffer[32];
  int length = std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(value));
  return Widen(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

std::u16string FormatSettingsFloat(float value) {
  // Large magnitudes need up to 39 digits before the point.
  char buffer[64];
  int length = std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(value));
  // The longest float text has a sign, 39 digits, the point and six decimals, 47 characters in
  // all, so it fits the buffer.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer)) return u"0.000000";
  return Widen(buffer, static_cast<size_t>(length));
}

std::u16string CutText(std::u16string_view text, size_t maxUnits) {
  if (text.size() <= maxUnits) return std::u16string(text);
  size_t length = maxUnits;
  // A high surrogate in the last kept place has its partner beyond the cut, so it goes too: two
  // letters and a pair cut to 3 units leave just the letters.
  if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
  return std::u16string(text.substr(0, length));
}

}  // namespace corv
