// The hardware id of a monitor inside the device id text Windows gives for
// it ("MONITOR\<hardware id>\<further components>").
#pragma once

#include <cstddef>
#include <string>

namespace corv {

// The units from index 8 up to the first backslash at index 9 or later, the
// text ending at its first NUL or after `length` units; empty when the text
// is shorter than 9 units or has no such backslash.
std::u16string MonitorHardwareId(const char16_t* deviceId, size_t length);

}  // namespace corv
