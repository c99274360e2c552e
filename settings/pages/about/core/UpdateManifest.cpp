/*
 * Parses the update manifest and prepares its contents for display. Parsing finds keys at line
 * starts and requires a valid version before it looks at the address and notes. The other
 * functions pick numbered lines out of the notes, print a version number in dotted form and split
 * language texts.
 */
#include "settings/pages/about/core/UpdateManifest.h"

namespace corv {
namespace {

constexpr std::string_view kVersionKey = "windows.LastDriverVersion=";
constexpr std::string_view kUrlKey = "windows.LastDriverUrl=";
constexpr std::string_view kNotesKey = "windows.LastDriverDescriptor=";
constexpr std::string_view kNotesEnd = "@endwindows";

// Position just after the first key that begins a line, or npos.
size_t FindLineKey(std::string_view text, std::string_view key) {
  // A match inside a line, such as a key quoted in the notes, is skipped and the search goes on
  // one character later.
  size_t at = 0;
  while ((at = text.find(key, at)) != std::string_view::npos) {
    if (at == 0 || text[at - 1] == '\n') return at + key.size();
    ++at;
  }
  return std::string_view::npos;
}

// The rest of the line from pos, without its LF or CR LF; a last line without
// a line feed runs to the end of the text.
std::string_view RestOfLine(std::string_view text, size_t pos) {
  size_t end = text.find('\n', pos);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(pos, end - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ParseUpdateManifest(std::string_view text, UpdateManifest& out) {
  size_t at = FindLineKey(text, kVersionKey);
  if (at == std::string_view::npos) return false;
  std::string_view value = RestOfLine(text, at);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  // At most four digits keeps the value within 0 to 9999, so the sum below cannot overflow.
  // Shorter numbers are accepted: "22" becomes 22, shown as V0.0.2.2.
  if (value.empty() || value.size() > 4) return false;
  int32_t version = 0;
  for (char c : value) {
    if (!IsDigit(c)) return false;
    version = version * 10 + (c - '0');
  }

  // Filled locally and moved out at the end, so a false return leaves out untouched.
  UpdateManifest result;
  result.version = version;
  at = FindLineKey(text, kUrlKey);
  if (at != std::string_view::npos) result.installerUrl = std::string(RestOfLine(text, at));
  at = FindLineKey(text, kNotesKey);
  if (at != std::string_view::npos) {
    // Unlike the keys, the end marker counts anywhere, even in the middle of a line.
    size_t end = text.find(kNotesEnd, at);
    if (end != std::string_view::npos) {
      // CR LF line ends read as LF ones.
      for (char c : text.substr(at, end - at)) {
        if (c != '\r') result.notes.push_back(c);
      }
    }
  }
  out = std::move(result);
  return true;
}

std::vector<std::string> NumberedNoteLines(std::string_view notes) {
  std::vector<std::string_view> lines;
  for (size_t pos = 0; pos < notes.size();) {
    size_t end = notes.find('\n', pos);
    if (end == std::string_view::npos) end = notes.size();
    lines.push_back(notes.substr(pos, end - pos));
    pos = end + 1;
  }
  std::vector<std::string> result;
  // Each number searches all lines from the top, so the order in the text does not matter and the
  // first of two lines with the same number wins. Lines "2 b", "1 a", "4 d" give "1 a", "2 b" and
  // stop at the missing 3.
  for (uint32_t n = 1; n <= lines.size(); ++n) {
    const std::string number = std::to_string(n);
    bool found = false;
    for (std::string_view line : lines) {
      if (line.substr(0, number.size()) == number &&
          (line.size() == number.size() || !IsDigit(line[number.size()]))) {
        result.emplace_back(line);
        found = true;
        break;
      }
    }
    if (!found) break;
  }
  return result;
}

std::string FormatVersion(int32_t version) {
  std::string text = "V";
  const int32_t divisors[] = {1000, 100, 10, 1};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) text.push_back('.');
    // For 1022 the divisors give 1, 10, 102 and 1022, whose last digits are 1, 0, 2 and 2.
    int32_t digit = (version / divisors[i]) % 10;
    // The remainder of a negative number is negative or zero; flipping it here keeps the character
    // a digit.
    if (digit < 0) digit = -digit;
    text.push_back(static_cast<char>('0' + digit));
  }
  return text;
}

std::vector<std::u16string> SplitEscapedLines(std::u16string_view text) {
  // Matches backslash, r, backslash, n as written characters, not a real line break. "a\r\nb\r\nc"
  // in that form gives "a" and "b", and two separators in a row give an empty line.
  constexpr std::u16string_view kSeparator = u"\\r\\n";
  std::vector<std::u16string> lines;
  size_t pos = 0;
  for (size_t at; (at = text.find(kSeparator, pos)) != std::u16string_view::npos;
       pos = at + kSeparator.size()) {
    lines.emplace_back(text.substr(pos, at - pos));
  }
  return lines;
}

}  // namespace corv
