// Rubber-band rectangle over a window: hit test, handles, and a drag with the
// mouse captured, drawn by inversion while it lasts. Escape (or the right
// button) gives up the drag and restores the rectangle.
#pragma once

#include <windows.h>

#include "settings/core/TrackerGeometry.h"

namespace corv::ui {

class RectTracker {
 public:
  RectTracker() = default;
  virtual ~RectTracker() = default;

  Rect rect;                  // window client coordinates
  uint32_t style = 0;         // TrackerStyle bits
  int32_t handleSize = 6;

  TrackerHit HitTest(Point point) const;
  uint32_t HandleMask() const;

  // Follows the mouse from point until the left button is released; false
  // when there was nothing to hit or the drag was given up.
  bool Track(HWND window, Point point, bool allowInvert);

  // WM_SETCURSOR: a resize or move cursor over the tracker; false elsewhere.
  bool SetCursor(HWND window, UINT hitTestCode) const;

  // Frame (dotted or solid) and filled handles.
  virtual void Draw(HDC dc) const;
};

}  // namespace corv::ui
