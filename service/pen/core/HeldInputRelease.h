// Letting go of everything a tablet still holds down when it goes away, its
// threads stop or the service shuts down: the buttons and keys of its key
// functions, the buttons and pen of its pointer output and its pen as Wintab
// clients see it, each once.
#pragma once

#include "service/keys/core/InputSink.h"
#include "service/keys/core/KeyDispatcher.h"
#include "service/pen/core/PointerHold.h"
#include "service/pen/core/ReportSink.h"

namespace corv {

// Mouse buttons first (a key function's button and the pen tip that press
// the same button go up once), then the digitizer, then the keys, the last
// pressed first. Keys the tablet did not press are not touched.
void ReleaseHeldInput(KeyDispatcher& keys, PointerHold& pointer, InputSink& input, ReportSink& sink);

}  // namespace corv
