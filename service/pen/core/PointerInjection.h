// The two injection paths of a mapped pen report: the mouse path (absolute or
// relative SendInput, or the virtual digitizer's mouse reports) and the
// Windows Ink path (the virtual digitizer's pen reports).
#pragma once

#include <cstdint>

#include "service/pen/core/PenContext.h"
#include "service/pen/core/ReportSink.h"

namespace corv {

// 0, or -1 when nothing was injected.
int InjectMouse(PenContext& tablet, const PenEnvironment& env, ReportSink& sink);
// -1 for application code 1, else 0 or the result of a leave-range write.
int InjectInk(PenContext& tablet, const PenEnvironment& env, ReportSink& sink);

// Sends the mode command and records the mode, so that it is sent once and
// not again with every report until the tablet reports its mode.
void SetDeviceMode(DeviceDescription& device, ReportSink& sink, uint8_t mode);

}  // namespace corv
