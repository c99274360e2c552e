/*
 * Computes the handle squares, the hit test and the drag result for a resizable rectangle, keeping
 * no state between calls. The hit test takes from the mask which handles exist and from
 * TrackerHandleRect where each one lies, so a handle left out of the mask cannot be hit. The hit
 * value then selects the edges that a drag moves. Handle values also serve as bit positions in the
 * mask.
 */
#include "settings/core/TrackerGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace corv {

namespace {

bool Contains(const Rect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

// Top and bottom handles depend on the width, left and right ones on the height. With size 8 the
// limit is 28: a width of 28 gets neither top nor bottom handle, 29 gets both. The absolute values
// let an inverted rectangle count by its size.
uint32_t TrackerHandleMask(const Rect& rect, int32_t handleSize) {
  uint32_t mask = 0x0F;
  const int32_t room = handleSize * 3 + 4;
  if (std::abs(rect.Width()) > room) mask |= (1u << hitTop) | (1u << hitBottom);
  if (std::abs(rect.Height()) > room) mask |= (1u << hitLeft) | (1u << hitRight);
  return mask;
}

Rect TrackerHandleRect(const Rect& rectIn, TrackerHit handle, int32_t size, uint32_t style) {
  const Rect r = rectIn.Normalized();
  // Inside handles lie within the edges, outside handles just beyond them.
  const bool outside = (style & resizeOutside) != 0;
  // With r.left 100 and size 8, an inside handle covers 100 to 108 and an outside one 92 to 100.
  const int32_t left = outside ? r.left - size : r.left;
  const int32_t right = outside ? r.right : r.right - size;
  const int32_t top = outside ? r.top - size : r.top;
  const int32_t bottom = outside ? r.bottom : r.bottom - size;
  const int32_t centreX = r.left + r.Width() / 2 - size / 2;
  const int32_t centreY = r.top + r.Height() / 2 - size / 2;
  int32_t x = left;
  int32_t y = top;
  switch (handle) {
    case hitTopLeft: x = left; y = top; break;
    case hitTopRight: x = right; y = top; break;
    case hitBottomRight: x = right; y = bottom; break;
    case hitBottomLeft: x = left; y = bottom; break;
    case hitTop: x = centreX; y = top; break;
    case hitRight: x = right; y = centreY; break;
    case hitBottom: x = centreX; y = bottom; break;
    case hitLeft: x = left; y = centreY; break;
    // Values that are no handle, such as hitMiddle, have no square.
    default: return Rect{};
  }
  return Rect{x, y, x + size, y + size};
}

TrackerHit TrackerHitTest(const Rect& rectIn, Point point, int32_t handleSize, uint32_t style) {
  const Rect r = rectIn.Normalized();
  // Handles are tested before the body because inside handles overlap it; where handles overlap
  // each other, the lowest value wins. Without either resize flag only the body can be hit.
  if (style & (resizeInside | resizeOutside)) {
    const uint32_t mask = TrackerHandleMask(r, handleSize);
    for (int32_t h = hitTopLeft; h <= hitLeft; ++h) {
      if (!(mask & (1u << h))) continue;
      if (Contains(TrackerHandleRect(r, static_cast<TrackerHit>(h), handleSize, style), point))
        return static_cast<TrackerHit>(h);
    }
  }
  return Contains(r, point) ? hitMiddle : hitNothing;
}

// For hitMiddle all four flags are set, so the rectangle moves and keeps its size; a corner sets
// two and a side one.
Rect TrackerDragRect(const Rect& start, TrackerHit hit, Point d, bool allowInvert) {
  Rect r = start;
  const bool moveLeft = hit == hitTopLeft || hit == hitBottomLeft || hit == hitLeft || hit == hitMiddle;
  const bool moveRight = hit == hitTopRight || hit == hitBottomRight || hit == hitRight || hit == hitMiddle;
  const bool moveTop = hit == hitTopLeft || hit == hitTopRight || hit == hitTop || hit == hitMiddle;
  const bool moveBottom = hit == hitBottomLeft || hit == hitBottomRight || hit == hitBottom || hit == hitMiddle;
  if (moveLeft) r.left += d.x;
  if (moveRight) r.right += d.x;
  if (moveTop) r.top += d.y;
  if (moveBottom) r.bottom += d.y;
  // Stops the dragged edge at the opposite one: left 10, right 50 and d.x 60 would put left at 70,
  // so it becomes 50 and the width 0.
  if (!allowInvert && hit != hitMiddle) {
    if (moveLeft && !moveRight) r.left = std::min(r.left, r.right);
    if (moveRight && !moveLeft) r.right = std::max(r.right, r.left);
    if (moveTop && !moveBottom) r.top = std::min(r.top, r.bottom);
    if (moveBottom && !moveTop) r.bottom = std::max(r.bottom, r.top);
  }
  return r;
}

}  // namespace corv
