// The fine-mode rectangle: a 320 x 210 display-mode-pixel window around the
// cursor, kept inside the monitor under the cursor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/core/SettingsLink.h"

namespace corv {

// `logical` and `physical` are the first and second monitor tables: record 0
// the whole desktop, records 1 to `recordCount` - 1 the monitors. The monitor
// is the first whose logical rectangle holds the cursor, record 0 when none
// does. MonitorRect is that record's physical rectangle, FineRect the window
// in desktop (logical) units.
wire::FineModeRects ComputeFineModeRects(int32_t cursorX, int32_t cursorY,
                                         const wire::WireRect* logical,
                                         const wire::WireRect* physical, size_t recordCount);

}  // namespace corv
