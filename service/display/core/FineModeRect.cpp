/*
 * Finds the record under the cursor, converts the window size to desktop units with that record's
 * logical to physical ratio, centres the window on the cursor and shifts it at the monitor's
 * edges. Positions are worked out in 64 bits and narrowed only in the result.
 */
#include "service/display/core/FineModeRect.h"

#include <cstdint>

namespace corv {
namespace {

bool Contains(const wire::WireRect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// `pixels` display-mode pixels in desktop units: scaled by the ratio of the
// logical to the physical extent. An empty physical extent leaves it unscaled.
int64_t ToDesktopUnits(int64_t pixels, int64_t logicalExtent, int64_t physicalExtent) {
  if (physicalExtent == 0) return pixels;
  return pixels * logicalExtent / physicalExtent;
}

// Saturates, so an edge beyond the 32-bit range stays at the limit and does not wrap to the other
// side.
int32_t Clamp32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace

wire::FineModeRects ComputeFineModeRects(int32_t cursorX, int32_t cursorY,
                                         const wire::WireRect* logical,
                                         const wire::WireRect* physical, size_t recordCount) {
  wire::FineModeRects result{};
  if (recordCount == 0 || logical == nullptr || physical == nullptr) return result;

  size_t monitor = 0;
  // Starts at 1 because record 0 spans the desktop and would hide the individual monitors.
  for (size_t i = 1; i < recordCount; ++i) {
    if (Contains(logical[i], cursorX, cursorY)) {
      monitor = i;
      break;
    }
  }
  const wire::WireRect& L = logical[monitor];
  const wire::WireRect& P = physical[monitor];

  // A monitor 1280 units wide in a 1920 pixel mode gives 320 * 1280 / 1920 = 213 units.
  const int64_t w = ToDesktopUnits(320, int64_t{L.right} - L.left, int64_t{P.right} - P.left);
  const int64_t h = ToDesktopUnits(210, int64_t{L.bottom} - L.top, int64_t{P.bottom} - P.top);
  int64_t left = cursorX - w / 2;
  int64_t right = cursorX + w / 2;
  int64_t top = cursorY - h / 2;
  int64_t bottom = cursorY + h / 2;
  // Both edges move together so the window keeps its size: at cursor 50 on a monitor starting at
  // 0, a width of 320 turns -110..210 into 0..320.
  if (left < L.left) {
    left = L.left;
    right = L.left + w;
  }
  if (top < L.top) {
    top = L.top;
    bottom = L.top + h;
  }
  if (right > L.right) {
    left = L.right - w;
    right = L.right;
  }
  if (bottom > L.bottom) {
    top = L.bottom - h;
    bottom = L.bottom;
  }
  result.MonitorRect = P;
  result.FineRect = {Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
  return result;
}

}  // namespace corv
