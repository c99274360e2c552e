// Conversions of a desktop rectangle between logical pixels (what the
// service stores for the whole desktop and for a part of it) and physical
// pixels (what the part-of-screen dialog shows and edits).
//
// Every corner is scaled by its monitor's one ratio (physical size over
// logical size) relative to that monitor's origin, so a rectangle that
// covers a whole scaled monitor covers it in the other space too.
#pragma once

#include <cstdint>

#include "settings/pages/mapping/core/MonitorLayout.h"

namespace corv {

struct LogicalToPhysicalResult {
  Rect Physical;
  // Set when the bottom-right corner lay on no logical monitor but on this
  // physical one (a rectangle stored by an older version that kept physical
  // distances for the right and bottom edges): the entry 1 .. 9, else 0.
  int LegacyMonitor = 0;
};

// A corner that no monitor holds converts by the monitor nearest to it, with
// that monitor's scale and origin (so without scaling it stays where it is);
// only a desktop without monitors gives 0.
LogicalToPhysicalResult LogicalToPhysical(const MonitorLayout& layout, const Rect& logical);
Rect PhysicalToLogical(const MonitorLayout& layout, const Rect& physical);

// Physical width over logical width of entry i; 1.0 for an entry without size.
float MonitorScale(const MonitorLayout& layout, int i);

// The first entry 1 .. MonitorCount whose physical rectangle holds all of r;
// 0 when none does.
int PhysicalMonitorHolding(const MonitorLayout& layout, const Rect& r);
// The last entry 1 .. MonitorCount whose logical rectangle holds all of r;
// 0 when none does.
int LastLogicalMonitorHolding(const MonitorLayout& layout, const Rect& r);

}  // namespace corv
