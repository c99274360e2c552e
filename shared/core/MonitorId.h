// The 32-bit identifier of a monitor, computed from the device id text of the
// monitor that a display adapter drives. The service and the settings
// application compute it the same way, so a stored screen mapping names the
// same monitor in both programs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corv {

// deviceId: UTF-16 text of at most `length` units (a NUL ends it earlier).
// The key is the text from position 8 up to the first backslash at position 9
// or later; the identifier is the sum of k times the k-th unit of the key,
// wrapping in 32 bits. No key gives 0.
uint32_t ComputeMonitorId(const char16_t* deviceId, size_t length);

}  // namespace corv
