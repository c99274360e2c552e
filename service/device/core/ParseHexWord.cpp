/*
 * Folds hexadecimal digits into an int from the left and gives up at the first other character.
 */
#include "service/device/core/ParseHexWord.h"

namespace corv {

int ParseHexWord(const char16_t* text, size_t length) {
  if (length > 7) return -1;
  int value = 0;
  for (size_t i = 0; i < length; ++i) {
    char16_t c = text[i];
    int digit;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else if (c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else {
      return -1;
    }
    // "6A1D" runs through 6, 106, 1697 and 27165.
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace corv
