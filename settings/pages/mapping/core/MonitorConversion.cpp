#include "settings/pages/mapping/core/MonitorConversion.h"

#include <algorithm>
#include <cstdint>

#include "shared/core/MonitorChoice.h"

namespace corv {

int MonitorLayout::FindPhysical(uint32_t monitorId, const Rect& stored) const {
  if (monitorId == 0) return 0;
  return FindMappedMonitor(MonitorCount(), monitorId, [this](int i) { return MonitorId[i]; },
                           [&](int i) { return Physical[i] == stored; });
}

namespace {

bool HasSize(const Rect& r) { return r.Width() > 0 && r.Height() > 0; }

// A monitor whose two rectangles both have a size; one without cannot scale.
bool Usable(const MonitorLayout& layout, int i) { return HasSize(layout.Logical[i]) && HasSize(layout.Physical[i]); }

// A corner off its monitor may lie anywhere a stored rectangle puts it:
// computed in 64 bits and held within 32.
int32_t Scale(int32_t value, int32_t fromOrigin, int32_t fromSize, int32_t toOrigin, int32_t toSize) {
  const int64_t scaled = (int64_t{value} - fromOrigin) * toSize / fromSize + toOrigin;
  return static_cast<int32_t>(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
}

// Entry 1 .. MonitorCount whose logical (or physical) rectangle holds the
// point first; 0 when none does.
int FirstHolding(const MonitorLayout& layout, bool logical, int32_t x, int32_t y) {
  for (int i = 1; i <= layout.MonitorCount(); ++i) {
    if (!Usable(layout, i)) continue;
    if (ContainsPoint(logical ? layout.Logical[i] : layout.Physical[i], x, y)) return i;
  }
  return 0;
}

// Squared distance from the point to the rectangle; 0 on it. In double: a
// stored corner may lie 2^32 pixels off, whose square no integer holds.
double SquaredDistance(const Rect& r, int32_t x, int32_t y) {
  const double dx = static_cast<double>(std::max<int64_t>({int64_t{r.left} - x, 0, int64_t{x} - r.right}));
  const double dy = static_cast<double>(std::max<int64_t>({int64_t{r.top} - y, 0, int64_t{y} - r.bottom}));
  return dx * dx + dy * dy;
}

// The entry that converts a corner: the first whose logical (or physical)
// rectangle holds it, else the one nearest to it (the first of equally near
// ones), so that a corner in an empty strip of a desktop whose monitors do
// not fill a rectangle keeps its place; 0 only without monitors.
int NearestMonitor(const MonitorLayout& layout, bool logical, int32_t x, int32_t y) {
  int nearest = 0;
  double best = 0;
  for (int i = 1; i <= layout.MonitorCount(); ++i) {
    if (!Usable(layout, i)) continue;
    const double d = SquaredDistance(logical ? layout.Logical[i] : layout.Physical[i], x, y);
    if (nearest == 0 || d < best) {
      best = d;
      nearest = i;
    }
  }
  return nearest;
}

Point ToPhysical(const MonitorLayout& layout, int i, int32_t x, int32_t y) {
  const Rect& l = layout.Logical[i];
  const Rect& p = layout.Physical[i];
  return {Scale(x, l.left, l.Width(), p.left, p.Width()), Scale(y, l.top, l.Height(), p.top, p.Height())};
}

Point ToLogical(const MonitorLayout& layout, int i, int32_t x, int32_t y) {
  const Rect& l = layout.Logical[i];
  const Rect& p = layout.Physical[i];
  return {Scale(x, p.left, p.Width(), l.left, l.Width()), Scale(y, p.top, p.Height(), l.top, l.Height())};
}

}  // namespace

float MonitorScale(const MonitorLayout& layout, int i) {
  if (i < 1 || i >= kLayoutEntries || !Usable(layout, i)) return 1.0f;
  return static_cast<float>(static_cast<double>(layout.Physical[i].Width()) / layout.Logical[i].Width());
}

LogicalToPhysicalResult LogicalToPhysical(const MonitorLayout& layout, const Rect& r) {
  LogicalToPhysicalResult result;
  // Both corners on one monitor use that monitor even where an earlier
  // monitor shares an edge with it.
  int whole = 0;
  for (int i = 1; i <= layout.MonitorCount() && whole == 0; ++i) {
    if (Usable(layout, i) && ContainsRect(layout.Logical[i], r)) whole = i;
  }
  if (int i = whole ? whole : NearestMonitor(layout, true, r.left, r.top)) {
    const Point q = ToPhysical(layout, i, r.left, r.top);
    result.Physical.left = q.x;
    result.Physical.top = q.y;
  }
  const int j = whole ? whole : FirstHolding(layout, true, r.right, r.bottom);
  if (int k = j ? 0 : FirstHolding(layout, false, r.right, r.bottom)) {
    // On no logical monitor but on a physical one, before any nearest
    // monitor: the physical distance from the monitor's origin that older
    // versions kept.
    result.Physical.right = r.right - layout.Logical[k].left + layout.Physical[k].left;
    result.Physical.bottom = r.bottom - layout.Logical[k].top + layout.Physical[k].top;
    result.LegacyMonitor = k;
  } else if (int n = j ? j : NearestMonitor(layout, true, r.right, r.bottom)) {
    const Point q = ToPhysical(layout, n, r.right, r.bottom);
    result.Physical.right = q.x;
    result.Physical.bottom = q.y;
  }
  return result;
}

Rect PhysicalToLogical(const MonitorLayout& layout, const Rect& r) {
  Rect q;
  // Both corners on one monitor use that monitor even where an earlier
  // monitor shares an edge with it.
  const int whole = PhysicalMonitorHolding(layout, r);
  if (int i = whole ? whole : NearestMonitor(layout, false, r.left, r.top)) {
    const Point p = ToLogical(layout, i, r.left, r.top);
    q.left = p.x;
    q.top = p.y;
  }
  if (int j = whole ? whole : NearestMonitor(layout, false, r.right, r.bottom)) {
    const Point p = ToLogical(layout, j, r.right, r.bottom);
    q.right = p.x;
    q.bottom = p.y;
  }
  return q;
}

int PhysicalMonitorHolding(const MonitorLayout& layout, const Rect& r) {
  for (int i = 1; i <= layout.MonitorCount(); ++i) {
    if (Usable(layout, i) && ContainsRect(layout.Physical[i], r)) return i;
  }
  return 0;
}

int LastLogicalMonitorHolding(const MonitorLayout& layout, const Rect& r) {
  int found = 0;
  for (int i = 1; i <= layout.MonitorCount(); ++i) {
    if (Usable(layout, i) && ContainsRect(layout.Logical[i], r)) found = i;
  }
  return found;
}

}  // namespace corv
