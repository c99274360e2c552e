/*
 * Hit-tests, drags and draws a resizable rectangle, leaving the geometry to the tracker functions.
 * Track runs its own message loop until the drag ends, writes each intermediate rectangle into
 * rect and puts the old one back unless the button was released. The band is drawn by inversion,
 * so each DrawFocusRect that shows it needs a second one with the same rectangle to erase it.
 */
#include "settings/ui/RectTracker.h"

#include "settings/ui/GdiObject.h"
#include "settings/ui/Screen.h"

namespace corv::ui {

TrackerHit RectTracker::HitTest(Point point) const {
  return TrackerHitTest(rect, point, handleSize, style);
}

uint32_t RectTracker::HandleMask() const { return TrackerHandleMask(rect.Normalized(), handleSize); }

bool RectTracker::Track(HWND window, Point point, bool allowInvert) {
  const TrackerHit hit = HitTest(point);
  if (hit == hitNothing) return false;
  const Rect start = rect;
  SetCapture(window);
  // Pending painting is finished before the first band is drawn, or a later repaint would wipe
  // part of it and the erasing call would leave marks.
  UpdateWindow(window);
  WindowDC dc(window);
  bool shown = false;
  RECT drawn{};
  auto invert = [&](const Rect& r) {
    drawn = ToRECT(r.Normalized());
    DrawFocusRect(dc.Get(), &drawn);
  };
  bool accepted = false;
  bool done = false;
  while (!done) {
    // Capture may pass to another window during a dispatched message; the drag then ends as given
    // up.
    if (GetCapture() != window) break;
    MSG message;
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      // A WM_QUIT read here is gone from the queue, so it is posted again for the outer message
      // loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    switch (message.message) {
      case WM_MOUSEMOVE:
      case WM_LBUTTONUP: {
        // The cast to int16_t keeps the sign: with the mouse captured, 0xFFFB is 5 pixels left of
        // the window, not 65531 to the right.
        const Point now{static_cast<int16_t>(LOWORD(message.lParam)),
                        static_cast<int16_t>(HIWORD(message.lParam))};
        // Offsets are measured from the first point and applied to start, so moves do not add up:
        // (10, 10) to (25, 8) gives (15, -2).
        const Rect next = TrackerDragRect(start, hit, Point{now.x - point.x, now.y - point.y}, allowInvert);
        if (!shown || !(next == rect)) {
          if (shown) DrawFocusRect(dc.Get(), &drawn);
          rect = next;
          invert(rect);
          shown = true;
        }
        if (message.message == WM_LBUTTONUP) {
          accepted = true;
          done = true;
        }
        break;
      }
      case WM_KEYDOWN:
        if (message.wParam == VK_ESCAPE) done = true;
        break;
      case WM_RBUTTONDOWN:
        done = true;
        break;
      default:
        // Whatever else arrives may repaint under the band (a timer that
        // refreshes a picture): the band comes off first and goes back on
        // after, so the inversion never lands on pixels it did not make.
        if (shown) DrawFocusRect(dc.Get(), &drawn);
        DispatchMessageW(&message);
        if (shown) DrawFocusRect(dc.Get(), &drawn);
        break;
    }
  }
  if (shown) DrawFocusRect(dc.Get(), &drawn);
  if (GetCapture() == window) ReleaseCapture();
  if (!accepted) rect = start;
  return accepted;
}

bool RectTracker::SetCursor(HWND window, UINT hitTestCode) const {
  if (hitTestCode != HTCLIENT) return false;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(window, &p);
  const TrackerHit hit = HitTest(Point{p.x, p.y});
  LPCWSTR cursor = nullptr;
  switch (hit) {
    case hitTopLeft: case hitBottomRight: cursor = IDC_SIZENWSE; break;
    case hitTopRight: case hitBottomLeft: cursor = IDC_SIZENESW; break;
    case hitTop: case hitBottom: cursor = IDC_SIZENS; break;
    case hitLeft: case hitRight: cursor = IDC_SIZEWE; break;
    case hitMiddle: cursor = IDC_SIZEALL; break;
    default: return false;
  }
  ::SetCursor(LoadCursorW(nullptr, cursor));
  return true;
}

void RectTracker::Draw(HDC dc) const {
  SavedDCState saved(dc);
  const Rect r = rect.Normalized();
  if (style & (solidLine | dottedLine)) {
    OwnedPen pen(CreatePen((style & dottedLine) ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0)));
    SelectObject(dc, pen.Get());
    SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
  }
  if (style & (resizeInside | resizeOutside)) {
    const uint32_t mask = HandleMask();
    // Bit h of the mask stands for hit code h, so hitTopLeft to hitLeft must cover the handle
    // codes.
    for (int32_t h = hitTopLeft; h <= hitLeft; ++h) {
      if (!(mask & (1u << h))) continue;
      const RECT handle = ToRECT(TrackerHandleRect(r, static_cast<TrackerHit>(h), handleSize, style));
      FillRect(dc, &handle, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
  }
}

}  // namespace corv::ui
