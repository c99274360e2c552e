/*
 * Cuts the second component out of a monitor device id by position.
 */
#include "settings/core/MonitorHardwareId.h"

namespace corv {

std::u16string MonitorHardwareId(const char16_t* deviceId, size_t length) {
  if (deviceId == nullptr) return {};
  size_t n = 0;
  while (n < length && deviceId[n] != u'\0') ++n;
  if (n < 9) return {};
  // Starting at 9 makes the result at least one unit long.
  for (size_t end = 9; end < n; ++end) {
    if (deviceId[end] == u'\\') return std::u16string(deviceId + 8, end - 8);
  }
  return {};
}

}  // namespace corv
