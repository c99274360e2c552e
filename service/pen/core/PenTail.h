// What follows a decoded pen report: foreground re-classification, mapping,
// the choice of injection path, the pen side buttons and the Wintab packet.
#pragma once

#include "service/pen/core/PenContext.h"
#include "service/pen/core/ReportSink.h"

namespace corv {

void RunPenTail(PenContext& tablet, const PenEnvironment& env, ReportSink& sink);

}  // namespace corv
