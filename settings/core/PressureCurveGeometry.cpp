/*
 * Converts between curve values, which are fractions of a box, and handle rectangles in pixels,
 * and decides hits and drags on those rectangles. Placing and reading back use the same edges, the
 * left edge for the left and middle handles and the right edge for the right one, so a placed
 * handle returns its value up to whole-pixel truncation. A drag tests the moved rectangle against
 * box and neighbours before storing it. The other functions size the pressure bar, filter pressure
 * updates and choose a background number.
 */
#include "settings/core/PressureCurveGeometry.h"

#include <cmath>

namespace corv {

namespace {

// trunc(length x fraction); a value that is no number counts as 0 and one far
// out of range stops at a few box lengths, so the conversion stays defined.
int32_t Part(int32_t length, float fraction) {
  // Infinity also ends here and gives 0, not the bound.
  if (!std::isfinite(fraction)) return 0;
  const double product = std::trunc(static_cast<double>(length) * fraction);
  // For length 100 the bound is 401, so a fraction of 10 gives 401 instead of 1000.
  const double bound = 4.0 * std::abs(static_cast<double>(length)) + 1.0;
  return static_cast<int32_t>(std::fmax(-bound, std::fmin(bound, product)));
}

Rect At(int32_t left, int32_t top, int32_t width, int32_t height) {
  return Rect{left, top, left + width, top + height};
}

// Right and bottom edges are excluded, so a point where two handles touch belongs to one of them
// only.
bool Contains(const Rect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

CurveHandles PlaceCurveHandles(const Rect& box, int32_t width, int32_t height, const CurveValues& v) {
  const int32_t w = box.Width();
  const int32_t h = box.Height();
  CurveHandles handles;
  handles.left = At(box.left + Part(w, v.left), box.bottom - height, width, height);
  // Curve values grow upwards and pixels downwards, hence 1 - middleY.
  handles.middle = At(box.left + Part(w, v.middleX), box.top + Part(h, 1.0f - v.middleY), width, height);
  // Measured from the right edge: with w 200, width 10 and value 0.75, the handle ends 50 pixels
  // before box.right, and reading back gives 1 - 50 / 200 = 0.75.
  handles.right = At(box.right - Part(w, 1.0f - v.right) - width, box.top, width, height);
  return handles;
}

std::optional<CurveValues> CurveValuesFromHandles(const Rect& box, const CurveHandles& handles) {
  const float w = static_cast<float>(box.Width());
  const float h = static_cast<float>(box.Height());
  // Must come before the divisions below.
  if (box.Width() <= 0 || box.Height() <= 0) return std::nullopt;
  CurveValues v;
  v.left = static_cast<float>(handles.left.left - box.left) / w;
  v.middleX = static_cast<float>(handles.middle.left - box.left) / w;
  v.middleY = 1.0f - static_cast<float>(handles.middle.top - box.top) / h;
  v.right = 1.0f - static_cast<float>(box.right - handles.right.right) / w;
  return v;
}

CurveHandle HitCurveHandle(const CurveHandles& handles, Point point) {
  if (Contains(handles.left, point)) return CurveHandle::Left;
  if (Contains(handles.middle, point)) return CurveHandle::Middle;
  if (Contains(handles.right, point)) return CurveHandle::Right;
  return CurveHandle::None;
}

// The point becomes the handle's new left edge, and for the middle handle its top edge too; the
// outer handles keep their height in the box.
bool DragCurveHandle(CurveHandles& handles, const Rect& box, CurveHandle which, Point point) {
  switch (which) {
    case CurveHandle::Left: {
      const Rect moved = At(point.x, handles.left.top, handles.left.Width(), handles.left.Height());
      if (moved.left < box.left || moved.right > handles.middle.left) return false;
      handles.left = moved;
      return true;
    }
    case CurveHandle::Middle: {
      const Rect moved = At(point.x, point.y, handles.middle.Width(), handles.middle.Height());
      // Handles may touch sideways, but the middle one must stay strictly between the box's top
      // and bottom edges.
      if (moved.left < handles.left.right || handles.right.left < moved.right ||
          moved.bottom >= box.bottom || moved.top <= box.top)
        return false;
      handles.middle = moved;
      return true;
    }
    case CurveHandle::Right: {
      const Rect moved = At(point.x, handles.right.top, handles.right.Width(), handles.right.Height());
      if (moved.left < handles.middle.right || moved.right > box.right) return false;
      handles.right = moved;
      return true;
    }
    case CurveHandle::None:
      break;
  }
  return false;
}

int32_t PressureBarWidth(int32_t width, uint32_t pressure, uint32_t maximum) {
  if (maximum == 0 || width <= 0) return 0;
  // The product is formed in 64 bits because width times pressure can exceed 32. A pressure above
  // the maximum is cut to the full width below.
  const int64_t filled = static_cast<int64_t>(width) * pressure / maximum;
  return static_cast<int32_t>(filled > width ? width : filled);
}

bool ShowsPressure(uint32_t pressure, uint32_t lastPressure, uint32_t maximum, bool cursorOnPage) {
  if (pressure == lastPressure) return false;
  if (!cursorOnPage) return pressure == 0;
  // Both ends pass however small the step, so the bar can settle at empty or full.
  if (pressure == 0 || pressure == maximum) return true;
  const uint32_t change = pressure > lastPressure ? pressure - lastPressure : lastPressure - pressure;
  return change >= 80;
}

// An unlisted product of a listed vendor still gets that vendor's fallback number.
uint32_t PenPageBackground(uint16_t vendorId, uint16_t productId) {
  switch (vendorId) {
    case 0x6A1D:
      switch (productId) {
        case 0x0003: case 0x0004: return 298;
        case 0x0006: return 193;
        case 0x0001: case 0x0005: case 0x0008: case 0x1005: return 287;
        case 0x1001: case 0x1002: case 0x1003: case 0x1004: return 191;
        default: return 192;
      }
    case 0x6A3B:
      return 191;
    case 0x6A2E:
      return productId == 0x1001 ? 287 : 192;
    default:
      return 0;
  }
}

}  // namespace corv
