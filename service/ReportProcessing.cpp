#include "service/ReportProcessing.h"

#include "service/Tablet.h"

namespace corv {

// Reports are taken from the queue and dropped until the decoder lands.
void ProcessReport(CTablet& tablet, const uint8_t report[16]) {}

}  // namespace corv
