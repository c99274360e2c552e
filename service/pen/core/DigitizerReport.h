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

// Reading back a report built above: its kind, the pen status or button
// byte, and the position of a pen or absolute mouse report.
enum class DigitizerReportKind : uint8_t { Pen, Mouse, Relative, Unknown };
DigitizerReportKind KindOfDigitizerReport(const DigitizerReport& report);
inline uint8_t DigitizerStatusOrButton(const DigitizerReport& report) { return report[3]; }
uint16_t DigitizerReportX(const DigitizerReport& report);
uint16_t DigitizerReportY(const DigitizerReport& report);

// The pen status the virtual digitizer reads as out of range.
inline constexpr uint8_t kDigitizerPenOutOfRange = 0xC0;
// Statuses with this bit keep the pen in range (0xA0 and its button bits,
// the eraser's 0x24 and 0x28); 0xC0 and a tablet's own 0x80 do not.
inline constexpr uint8_t kDigitizerPenInRangeBit = 0x20;

}  // namespace corv
