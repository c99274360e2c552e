// Entry point of the report decoder for every control event of a tablet
// other than pen motion: pen buttons, express keys, soft keys, dials, touch.
#pragma once

#include <cstdint>

#include "shared/core/KeyFunction.h"

namespace corv {

class CTablet;

// index: the control's record in its key list; for a dial, the dial number
// (its record follows the dial's current mode). argument: non-zero on a
// press and 0 on a release, a dial's direction (0 or 1), or a touch key's
// state byte. Runs on the tablet's processing thread.
void DispatchKeyEvent(CTablet& tablet, KeyCategory category, uint32_t index, int32_t argument);

}  // namespace corv
