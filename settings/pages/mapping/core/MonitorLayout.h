// The two monitor tables as the mapping dialogs compute with them: entry 0
// the whole desktop, entries 1 .. Count one monitor each, the same index in
// both tables the same monitor. Logical rectangles are what the monitor
// enumeration reports, physical ones the display modes' pixels.
#pragma once

#include <cstdint>

#include "settings/core/Geometry.h"

namespace corv {

inline constexpr int kLayoutEntries = 10;

struct MonitorLayout {
  int Count = 0;  // 0 .. 9
  Rect Logical[kLayoutEntries]{};
  Rect Physical[kLayoutEntries]{};
  uint32_t MonitorId[kLayoutEntries]{};

  // Count held within the table.
  int MonitorCount() const { return Count < 0 ? 0 : (Count > kLayoutEntries - 1 ? kLayoutEntries - 1 : Count); }
  const Rect& Desktop() const { return Physical[0]; }
  // The entry 1 .. MonitorCount that carries the id; of several monitors of
  // one model (one id) the one whose physical rectangle is `stored`, the
  // rectangle kept with the mapping, else the first. 0 when none carries it
  // (never for id 0).
  int FindPhysical(uint32_t monitorId, const Rect& stored) const;
};

// All edges included.
inline bool ContainsPoint(const Rect& r, int32_t x, int32_t y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}
inline bool ContainsRect(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace corv
