// The two injection paths of a mapped pen report: the mouse path (absolute or
// relative SendInput, or the virtual digitizer's mouse reports) and the
// Windows Ink path (the virtual digitizer's pen reports).
#pragma once

#include <cstdint>

#include "service/pen/core/PenContext.h"
#include "service/pen/core/ReportSink.h"

namespace corv {

void InjectMouse(PenContext& tablet, const PenEnvironment& env, ReportSink& sink);
void InjectInk(PenContext& tablet, const PenEnvironment& env, ReportSink& sink);

// Sends the mode command and, once the tablet took it, records the mode, so
// that it is not sent again with every report until the tablet reports its
// mode. A command that was not written is tried again with the next report.
void SetDeviceMode(PenState& pen, ReportSink& sink, uint8_t mode);

}  // namespace corv
