#include "settings/pages/mapping/core/MonitorConversion.h"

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

int32_t Scale(int32_t value, int32_t fromOrigin, int32_t fromSize, int32_t toOrigin, int32_t toSize) {
  return static_cast<int32_t>(int64_t{value - fromOrigin} * toSize / fromSize + toOrigin);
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
  if (int i = whole ? whole : FirstHolding(layout, true, r.left, r.top)) {
    const Point q = ToPhysical(layout, i, r.left, r.top);
    result.Physical.left = q.x;
    result.Physical.top = q.y;
  }
  if (int j = whole ? whole : FirstHolding(layout, true, r.right, r.bottom)) {
    const Point q = ToPhysical(layout, j, r.right, r.bottom);
    result.Physical.right = q.x;
    result.Physical.bottom = q.y;
  } else if (int k = FirstHolding(layout, false, r.right, r.bottom)) {
    // Kept physical distance from the monitor's origin.
    result.Physical.right = r.right - layout.Logical[k].left + layout.Physical[k].left;
    result.Physical.bottom = r.bottom - layout.Logical[k].top + layout.Physical[k].top;
    result.LegacyMonitor = k;
  }
  return result;
}

Rect PhysicalToLogical(const MonitorLayout& layout, const Rect& r) {
  Rect q;
  // Both corners on one monitor use that monitor even where an earlier
  // monitor shares an edge with it.
  const int whole = PhysicalMonitorHolding(layout, r);
  if (int i = whole ? whole : FirstHolding(layout, false, r.left, r.top)) {
    const Point p = ToLogical(layout, i, r.left, r.top);
    q.left = p.x;
    q.top = p.y;
  }
  if (int j = whole ? whole : FirstHolding(layout, false, r.right, r.bottom)) {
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
