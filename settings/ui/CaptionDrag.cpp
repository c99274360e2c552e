/*
 * Answers a window's hit test so that free client points drag it.
 */
#include "settings/ui/CaptionDrag.h"

#include <windowsx.h>

namespace corv::ui {

LRESULT HitTestDraggingClientArea(HWND hwnd, LPARAM lParam, const std::function<bool(POINT)>& keepClient) {
  const LRESULT hit = DefWindowProcW(hwnd, WM_NCHITTEST, 0, lParam);
  if (hit != HTCLIENT) return hit;
  if (keepClient) {
    // The signed macros keep negative screen coordinates, as found left of the primary monitor.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(hwnd, &point);
    if (keepClient(point)) return hit;
  }
  return HTCAPTION;
}

}  // namespace corv::ui
