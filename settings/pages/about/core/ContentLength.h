// The length a response header states ("Content-Length"), as both of the
// update's web readers get it: the header's text.
#pragma once

#include <cstdint>
#include <string_view>

namespace corv {

// The decimal number the text holds; -1 when it is empty, holds anything but
// digits, or does not fit.
int64_t ParseContentLength(std::u16string_view text);

}  // namespace corv
