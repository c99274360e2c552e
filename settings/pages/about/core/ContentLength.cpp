/*
 * Turns a length header's text into a number, using -1 for anything that is not a plain decimal
 * fitting in 64 bits.
 */
#include "settings/pages/about/core/ContentLength.h"

namespace corv {

int64_t ParseContentLength(std::u16string_view text) {
  if (text.empty()) return -1;
  int64_t length = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return -1;
    const int digit = c - u'0';
    // Tested before multiplying, so the sum cannot overflow: 9223372036854775807 passes, while a
    // last digit of 8 gives -1.
    if (length > (INT64_MAX - digit) / 10) return -1;
    length = length * 10 + digit;
  }
  return length;
}

}  // namespace corv
