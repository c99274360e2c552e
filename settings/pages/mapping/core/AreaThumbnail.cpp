/*
 * Maps rectangles between a space and its thumbnail by way of fractions, which do not depend on
 * either size. Both directions share the same two steps, measuring against one rectangle and
 * placing in the other, with the roles swapped. Tracker clamping and the monitor's lower limit
 * work purely in thumbnail coordinates.
 */
#include "settings/pages/mapping/core/AreaThumbnail.h"

#include <cstdlib>
#include <utility>

namespace corv {

namespace {

// Computed in double, kept as the 32-bit float the preview works with.
float Quotient(double a, double b) { return static_cast<float>(a / b); }

}  // namespace

AreaFractions FractionsOf(const Rect& area, const Rect& space) {
  AreaFractions f;
  const double width = static_cast<double>(int64_t{space.right} - space.left);
  const double height = static_cast<double>(int64_t{space.bottom} - space.top);
  // Returning the defaults, 0, 0, 1, 1, makes the placed rectangle fill its target and keeps the
  // divisions below from a zero divisor.
  if (width <= 0 || height <= 0) return f;
  f.x = Quotient(static_cast<double>(int64_t{area.left} - space.left), width);
  f.y = Quotient(static_cast<double>(int64_t{area.top} - space.top), height);
  f.w = Quotient(static_cast<double>(int64_t{area.right} - area.left), width);
  f.h = Quotient(static_cast<double>(int64_t{area.bottom} - area.top), height);
  return f;
}

Rect PlaceFractions(const AreaFractions& f, const Rect& thumb) {
  const float width = static_cast<float>(thumb.Width());
  const float height = static_cast<float>(thumb.Height());
  Rect r;
  r.left = static_cast<int32_t>(static_cast<float>(thumb.left) + width * f.x);
  r.top = static_cast<int32_t>(static_cast<float>(thumb.top) + height * f.y);
  // Added to the already truncated left, so the left edge's lost fraction does not count again: at
  // thumb.left 0 and width 101, x and w of 0.5 give left 50 and right 100.
  r.right = static_cast<int32_t>(static_cast<float>(r.left) + width * f.w);
  r.bottom = static_cast<int32_t>(static_cast<float>(r.top) + height * f.h);
  return r;
}

Rect AreaToThumbnail(const Rect& area, const Rect& space, const Rect& thumb) {
  return PlaceFractions(FractionsOf(area, space), thumb).Normalized();
}

Rect ThumbnailToArea(const Rect& tracker, const Rect& thumb, const Rect& space) {
  // Left unnormalised, so a tracker with swapped edges comes back with swapped edges.
  return PlaceFractions(FractionsOf(tracker, thumb), space);
}

Rect ClampTrackerToThumbnail(Rect t, const Rect& p, int32_t lowerLimit) {
  if (t.top < p.top && t.bottom > p.top) t.top = p.top;
  if (t.top > p.bottom) {
    // Uses the old bottom, so it must run before bottom is overwritten. With p.bottom 100, a
    // tracker from 120 to 150 moves to 70 to 100.
    t.top = t.top + p.bottom - t.bottom;
    t.bottom = p.bottom;
  }
  // Runs after the move up from below, so a tracker just brought inside is also cut at the limit
  // when it straddles it.
  if (t.bottom > lowerLimit && t.top < lowerLimit) t.bottom = lowerLimit;
  if (t.bottom < p.top) {
    t.bottom = p.top + std::abs(t.bottom - t.top);
    t.top = p.top;
  }
  if (t.right > p.right && t.left < p.right) t.right = p.right;
  if (t.left > p.right) {
    t.left = t.left + p.right - t.right;
    t.right = p.right;
  }
  if (t.left < p.left && t.right > p.left) t.left = p.left;
  if (t.right < p.left) {
    t.right = t.right + p.left - t.left;
    t.left = p.left;
  }
  return t.Normalized();
}

int32_t MonitorLowerLimit(const Rect& p, const Rect& monitor, const Rect& desktop) {
  const int32_t desktopHeight = desktop.Height();
  if (desktopHeight <= 0) return p.bottom;
  // The share of the desktop's height above the monitor's bottom edge; for a
  // monitor at the desktop's top that is its own height.
  const float above = static_cast<float>(int64_t{monitor.bottom} - desktop.top) / static_cast<float>(desktopHeight);
  // Takes off the share of the thumbnail that lies below the monitor. For a monitor ending at 1080
  // on a desktop 2160 high, above is 0.5, and a thumbnail from 0 to 200 gives the limit 100.
  return p.bottom - static_cast<int32_t>(static_cast<float>(p.bottom - p.top) * (1.0f - above));
}

}  // namespace corv
