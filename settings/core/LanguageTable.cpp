/*
 * Picks a language file from a UI language id, trying exact ids before ranges of sublanguages, and
 * builds the file's path in a fixed buffer.
 */
#include "settings/core/LanguageTable.h"

#include <algorithm>

namespace corv {

const char16_t* LanguageFileName(uint16_t id) {
  // The low 10 bits hold the primary language and the bits above them the sublanguage: 3079 is
  // 0x0C07, so primary 0x07 and sub 3, which gives German.
  const uint16_t primary = id & 0x3FF;
  const uint16_t sub = id >> 10;
  switch (id) {
    case 2052: return u"Chinesesimplified.ini";
    case 1028: case 3076: case 4100: case 5124: return u"ChineseTranditional.ini";
    case 1041: return u"Japanese.ini";
    case 1042: return u"Korean.ini";
    case 1049: return u"Russian.ini";
    case 1040: case 2064: return u"Italian.ini";
    default: break;
  }
  if (primary == 0x07 && sub >= 1 && sub <= 5) return u"German.ini";
  if (primary == 0x0C && sub >= 1 && sub <= 6) return u"French.ini";
  if (primary == 0x0A && sub >= 1 && sub <= 20) return u"Spanish.ini";
  return u"English.ini";
}

bool FormatLanguageFilePath(std::u16string_view appFolder, uint16_t uiLanguage,
                            char16_t (&out)[kMaxPathUnits]) {
  out[0] = 0;
  const std::u16string_view middle = u"\\language\\";
  const std::u16string_view file = LanguageFileName(uiLanguage);
  const size_t length = appFolder.size() + middle.size() + file.size();
  // The added unit is the terminator, so at most 259 units of text fit.
  if (length + 1 > kMaxPathUnits) return false;
  char16_t* p = out;
  p = std::copy(appFolder.begin(), appFolder.end(), p);
  p = std::copy(middle.begin(), middle.end(), p);
  p = std::copy(file.begin(), file.end(), p);
  *p = 0;
  return true;
}

}  // namespace corv
