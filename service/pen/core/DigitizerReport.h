// The 65-byte output reports of the virtual digitizer device: a pen report for
// Windows Ink and an absolute and a relative mouse report. Bytes after the
// listed fields are 0; values are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "service/pen/core/PenState.h"

namespace corv {

inline constexpr size_t kDigitizerReportSize = 65;
using DigitizerReport = uint8_t[kDigitizerReportSize];

void BuildDigitizerPenReport(const InkOutput& ink, DigitizerReport& out);
void BuildDigitizerMouseReport(uint8_t button, uint16_t x, uint16_t y, DigitizerReport& out);
// dx and dy must already lie in -127..127: the report carries one signed byte each.
void BuildDigitizerRelativeReport(uint8_t button, int8_t dx, int8_t dy, DigitizerReport& out);

}  // namespace corv
