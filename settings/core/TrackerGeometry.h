// Geometry of the rubber-band rectangle: where its handles are, what a point
// hits, and where a drag from one handle moves the edges.
#pragma once

#include <cstdint>

#include "settings/core/Geometry.h"

namespace corv {

enum TrackerStyle : uint32_t {
  solidLine = 1,
  dottedLine = 2,
  hatchedBorder = 4,
  resizeInside = 8,
  resizeOutside = 16,
  hatchInside = 32,
};

enum TrackerHit : int32_t {
  hitNothing = -1,
  hitTopLeft = 0,
  hitTopRight = 1,
  hitBottomRight = 2,
  hitBottomLeft = 3,
  hitTop = 4,
  hitRight = 5,
  hitBottom = 6,
  hitLeft = 7,
  hitMiddle = 8,
};

// Bit (1 << hit) for every handle that is shown: the four corners always, the
// middle handles of a side only when the side is long enough to hold them
// apart from the corners.
uint32_t TrackerHandleMask(const Rect& rect, int32_t handleSize);

// The square of one handle (hitTopLeft .. hitLeft), inside or outside the
// rectangle by the resize style.
Rect TrackerHandleRect(const Rect& rect, TrackerHit handle, int32_t handleSize, uint32_t style);

// Handles first, then the inside (edges included on the left and top only, as
// for every window rectangle), else hitNothing.
TrackerHit TrackerHitTest(const Rect& rect, Point point, int32_t handleSize, uint32_t style);

// The rectangle after the pointer moved by delta from where it took the hit.
// Without allowInvert an edge stops at the opposite edge.
Rect TrackerDragRect(const Rect& start, TrackerHit hit, Point delta, bool allowInvert);

}  // namespace corv
