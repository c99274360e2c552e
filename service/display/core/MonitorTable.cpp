/*
 * Turns a raw layout into the two monitor tables. The first takes its rectangles from the
 * monitors, the second from the adapters' display modes, and record 0 of each covers the whole
 * desktop. The adapter pass also writes identifiers, names and scales into the first table,
 * pairing records by their position in the two lists.
 */
#include "service/display/core/MonitorTable.h"

#include <algorithm>
#include <cmath>

#include "shared/core/MonitorId.h"

namespace corv {

namespace {

// A ratio of two sizes; a zero or unusable size gives 1.0 so that no scale
// ever divides by zero downstream.
double SafeRatio(double numerator, double denominator) {
  // The negated comparisons also catch NaN, which a plain test for zero or less would let through.
  if (!(denominator > 0) || !(numerator > 0)) return 1.0;
  double r = numerator / denominator;
  return std::isfinite(r) ? r : 1.0;
}

// Averages the height and width ratios: a 1920 x 1080 mode shown as 1280 x 720 gives 1.5.
double MonitorScale(const LayoutMonitor& m) {
  if (!m.HasMode) return 1.0;
  double h = SafeRatio(m.Mode.Height, static_cast<double>(m.Rect.Height()));
  double w = SafeRatio(m.Mode.Width, static_cast<double>(m.Rect.Width()));
  return (h + w) * 0.5;
}

}  // namespace

void CopyDisplayName(char16_t (&to)[kDisplayNameUnits], const char16_t* from) {
  size_t i = 0;
  if (from != nullptr) {
    // Stops one unit early so that the fill below has room for at least one terminator; a null
    // source becomes an empty name.
    for (; i + 1 < kDisplayNameUnits && from[i] != u'\0'; ++i) to[i] = from[i];
  }
  std::fill(to + i, to + kDisplayNameUnits, u'\0');
}

void BuildMonitorTables(const MonitorLayout& layout, MonitorTables& tables) {
  tables = MonitorTables{};
  tables.PrimaryWidth = layout.PrimaryWidth;
  tables.PrimaryHeight = layout.PrimaryHeight;
  tables.First.Records[0].Rect = layout.VirtualScreen;

  int count = 0;
  for (const LayoutMonitor& m : layout.Monitors) {
    if (count == kMaxMonitors) break;
    ++count;
    MonitorRecord& r = tables.First.Records[count];
    r.Rect = m.Rect;
    r.Scale = MonitorScale(m);
  }
  tables.MonitorCount = count;

  // The second table and the identifiers come from the display adapters.
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  // Advances only for adapters with a mode, so skipped ones leave no gaps in the records.
  int i = 1;
  for (const LayoutAdapter& a : layout.Adapters) {
    if (i > kMaxMonitors) break;
    if (!a.HasMode) continue;
    MonitorRecord& second = tables.Second.Records[i];
    MonitorRecord& first = tables.First.Records[i];
    // Added in 64 bits because position plus size can pass the 32-bit range; the sum is clamped
    // before it is stored.
    int64_t r = int64_t{a.Mode.X} + a.Mode.Width;
    int64_t b = int64_t{a.Mode.Y} + a.Mode.Height;
    second.Rect = {a.Mode.X, a.Mode.Y, static_cast<int32_t>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX)),
                   static_cast<int32_t>(std::clamp<int64_t>(b, INT32_MIN, INT32_MAX))};
    // The bounds start at 0,0, so the second table's desktop rectangle includes the origin even
    // when every mode lies away from it.
    left = std::min<int64_t>(left, second.Rect.Left);
    top = std::min<int64_t>(top, second.Rect.Top);
    right = std::max<int64_t>(right, second.Rect.Right);
    bottom = std::max<int64_t>(bottom, second.Rect.Bottom);

    uint32_t id = ComputeMonitorId(a.MonitorDeviceId, std::size(a.MonitorDeviceId));
    second.MonitorId = id;
    first.MonitorId = id;
    CopyDisplayName(second.Name, a.DeviceName);
    CopyDisplayName(first.Name, a.DeviceName);
    second.Mode = a.Mode;
    // Replaces the averaged scale from the first pass with the width ratio alone. Where the first
    // table has no monitor at this position its width is 0, and SafeRatio gives 1.0.
    double scale = SafeRatio(static_cast<double>(second.Rect.Width()), static_cast<double>(first.Rect.Width()));
    second.Scale = scale;
    first.Scale = scale;
    ++i;
  }
  tables.Second.Records[0].Rect = {static_cast<int32_t>(left), static_cast<int32_t>(top),
                                   static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
}

}  // namespace corv
