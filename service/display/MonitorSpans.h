// The service's two monitor tables as the next-monitor function reads them.
#pragma once

#include <cstdint>
#include <span>

#include "service/display/core/MonitorSwitch.h"

namespace corv {

// Copies records 0..n of the first and second monitor table (at most the
// spans' size) and returns n, the number of monitors.
uint32_t CopyMonitorSpans(std::span<MonitorSpan> first, std::span<MonitorSpan> second);

}  // namespace corv
