// Hexadecimal digit texts as they appear in device paths ("VID_6A1D").
#pragma once

#include <cstddef>

namespace corv {

// The value of a text of hexadecimal digits (either case), -1 when any
// character is not a hexadecimal digit; an empty text is 0. Texts longer than
// 7 digits would overflow an int and give -1.
int ParseHexWord(const char16_t* text, size_t length);

}  // namespace corv
