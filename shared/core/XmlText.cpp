/*
 * Copies a text unit by unit and keeps only what an XML file can hold, so that a saved document
 * can be parsed again.
 */
#include "shared/core/XmlText.h"

namespace corv {

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Surrogates pass this test, so the caller has to deal with them first.
bool IsAllowedUnit(char16_t unit) {
  if (unit < 0x20) return unit == u'\t' || unit == u'\n' || unit == u'\r';
  return unit != 0xFFFE && unit != 0xFFFF;
}

}  // namespace

std::u16string XmlStorableText(std::u16string_view text) {
  std::u16string storable;
  storable.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      storable.push_back(unit);
      // Steps over the low half, which would otherwise be seen as a lone surrogate on the next
      // round.
      storable.push_back(text[++i]);
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      storable.push_back(u'\xFFFD');
    } else if (IsAllowedUnit(unit)) {
      storable.push_back(unit);
    }
  }
  return storable;
}

}  // namespace corv
