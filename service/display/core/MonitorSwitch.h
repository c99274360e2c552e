// The monitor that "next monitor" maps a tablet onto.
#pragma once

#include <cstdint>
#include <span>

namespace corv {

struct MonitorSpan {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  uint32_t MonitorId = 0;
};

// first and second: the service's two monitor tables (record 0 the whole
// desktop, records 1..count the monitors). The monitor after the one under
// the cursor in the second table, wrapping to record 1 of the first table
// after the last one. False when no monitor holds the cursor.
bool FindNextMonitor(int32_t x, int32_t y, std::span<const MonitorSpan> first, std::span<const MonitorSpan> second,
                     uint32_t count, MonitorSpan* target);

}  // namespace corv
