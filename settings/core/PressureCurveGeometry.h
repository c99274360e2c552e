// The pressure-curve editor of the pen page: where the three handles sit for
// the four curve values, the values that the handles give back, and which
// drags the box allows. Coordinates are page client pixels.
#pragma once

#include <cstdint>
#include <optional>

#include "settings/core/Geometry.h"

namespace corv {

// PressureLeft, PressureMiddleX, PressureMiddleY, PressureRight, normally 0 to 1.
struct CurveValues {
  float left = 0.0f;
  float middleX = 0.5f;
  float middleY = 0.5f;
  float right = 1.0f;
  friend bool operator==(const CurveValues&, const CurveValues&) = default;
};

struct CurveHandles {
  Rect left;    // on the box's bottom edge
  Rect middle;
  Rect right;   // on the box's top edge
  friend bool operator==(const CurveHandles&, const CurveHandles&) = default;
};

enum class CurveHandle { None, Left, Middle, Right };

// Handles of width x height placed for the values inside box.
CurveHandles PlaceCurveHandles(const Rect& box, int32_t width, int32_t height, const CurveValues& values);

// The values the handles stand for; empty for a box without width or height
// (there is no curve to read then).
std::optional<CurveValues> CurveValuesFromHandles(const Rect& box, const CurveHandles& handles);

// The first handle, left, middle, right, whose rectangle holds the point.
CurveHandle HitCurveHandle(const CurveHandles& handles, Point point);

// Moves `which` for the mouse at `point` when the box and the other handles
// allow it; false (nothing moved) for a rejected move.
bool DragCurveHandle(CurveHandles& handles, const Rect& box, CurveHandle which, Point point);

// The filled width of the pressure bar, 0 to width.
int32_t PressureBarWidth(int32_t width, uint32_t pressure, uint32_t maximum);

// Whether the bar and number take a new pen pressure: the pen moved on the
// page shows changes of 80 and more, 0 and the maximum; off the page only 0
// (the pen lifted) is shown.
bool ShowsPressure(uint32_t pressure, uint32_t lastPressure, uint32_t maximum, bool cursorOnPage);

// The page's background picture for a tablet; 0 for a vendor the page does
// not show.
uint32_t PenPageBackground(uint16_t vendorId, uint16_t productId);

}  // namespace corv
