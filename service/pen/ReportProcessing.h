// Decoding of one queued input report of a tablet (processing thread).
#pragma once

#include <cstdint>

namespace corv {

class CTablet;

void ProcessReport(CTablet& tablet, const uint8_t report[16]);

}  // namespace corv
