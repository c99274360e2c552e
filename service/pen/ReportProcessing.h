// Decoding of one queued input report of a tablet, and letting go of what
// its reports left down (processing thread).
#pragma once

#include <cstdint>

namespace corv {

class CTablet;

void ProcessReport(CTablet& tablet, const uint8_t report[16]);

// Lets go of every key, button and pen contact the tablet still holds down
// (processing thread, once it stops taking reports).
void ReleaseTabletInput(CTablet& tablet);

}  // namespace corv
