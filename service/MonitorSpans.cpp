#include "service/MonitorSpans.h"

namespace corv {

// The monitor tables are not built yet: no monitor to switch to.
uint32_t CopyMonitorSpans(std::span<MonitorSpan> first, std::span<MonitorSpan> second) { return 0; }

}  // namespace corv
