#include "service/display/core/MonitorSwitch.h"

namespace corv {

bool FindNextMonitor(int32_t x, int32_t y, std::span<const MonitorSpan> first, std::span<const MonitorSpan> second,
                     uint32_t count, MonitorSpan* target) {
  // Both tables must hold record 0 and every monitor counted.
  if (count + 1 > first.size()) count = first.size() > 0 ? static_cast<uint32_t>(first.size() - 1) : 0;
  if (count + 1 > second.size()) count = second.size() > 0 ? static_cast<uint32_t>(second.size() - 1) : 0;
  bool found = false;
  // The scan does not stop at a hit: the last monitor holding the cursor wins.
  for (uint32_t i = 1; i <= count; ++i) {
    const MonitorSpan& m = second[i];
    if (x >= m.Left && x < m.Right && y >= m.Top && y < m.Bottom) {
      *target = i < count ? second[i + 1] : first[1];
      found = true;
    }
  }
  return found;
}

}  // namespace corv
