// Decodes one 16-byte input record of a tablet (report ids 2, 7 and 9):
// express keys, soft keys, dials, touch keys, mode reports, work-area capture
// taps and pen reports, which go on through the pen tail.
#pragma once

#include <cstddef>
#include <cstdint>

#include "service/pen/core/PenContext.h"
#include "service/pen/core/ReportSink.h"

namespace corv {

inline constexpr size_t kReportRecordSize = 16;

void DecodeReport(PenContext& tablet, const PenEnvironment& env, ReportSink& sink,
                  const uint8_t (&report)[kReportRecordSize]);

// Mirrors a one-hot byte (0x01 <-> 0x80, 0x02 <-> 0x40, ...); other values
// are returned unchanged.
uint8_t ReverseKeyBits(uint8_t value);

}  // namespace corv
