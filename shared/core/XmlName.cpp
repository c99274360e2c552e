/*
 * Decides whether a UTF-16 string can serve as an XML element name, by decoding it into code
 * points and testing each against the character ranges of the XML standard.
 */
#include "shared/core/XmlName.h"

#include <cstdint>

namespace corv {

namespace {

// The gaps are deliberate: 0xD7 and 0xF7 are the multiplication and division signs, and ':' is
// left out to refuse prefixes.
bool IsNameStartChar(uint32_t c) {
  return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(uint32_t c) {
  return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

}  // namespace

bool IsValidXmlElementName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxXmlNameUnits) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    // Taken before a surrogate pair advances i; otherwise a leading pair would be tested by the
    // looser rule for later characters.
    const bool first = (i == 0);
    uint32_t c = name[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= name.size()) return false;
      uint32_t low = name[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // For D83D DE00 this gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
    bool ok = first ? IsNameStartChar(c) : IsNameChar(c);
    if (!ok) return false;
  }
  return true;
}

}  // namespace corv
