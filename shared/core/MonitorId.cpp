/*
 * Turns part of a device id text into a position-weighted sum.
 */
#include "shared/core/MonitorId.h"

namespace corv {

uint32_t ComputeMonitorId(const char16_t* deviceId, size_t length) {
  if (deviceId == nullptr) return 0;
  size_t n = 0;
  while (n < length && deviceId[n] != u'\0') ++n;
  if (n < 9) return 0;
  size_t end = 9;
  while (end < n && deviceId[end] != u'\\') ++end;
  if (end == n) return 0;  // no backslash: no key
  uint32_t id = 0;
  uint32_t k = 1;
  // The key "AB" gives 1 * 65 + 2 * 66 = 197, but "BA" 196.
  for (size_t i = 8; i < end; ++i, ++k) id += k * static_cast<uint32_t>(deviceId[i]);
  return id;
}

}  // namespace corv
