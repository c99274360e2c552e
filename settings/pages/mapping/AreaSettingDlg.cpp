/*
 * Keeps one area in step in three places: area_, the four edge edits and the tracker over the area
 * control. Typing changes area_ and then places the tracker; a drag changes the tracker, and area_
 * and the edits follow from it. The derived dialog supplies the space, the limits and the picture,
 * and ShowArea brings both views up to date after area_ was set directly.
 */
#include "settings/pages/mapping/AreaSettingDlg.h"

#include <windowsx.h>

#include "settings/pages/mapping/DesktopLayout.h"
#include "settings/pages/mapping/core/AreaThumbnail.h"

namespace corv {

CAreaSettingDlg::CAreaSettingDlg(UINT templateId, const AreaControls& controls)
    : Dialog(templateId),
      edits_(controls.left, controls.top, controls.right, controls.bottom),
      controls_(controls) {
  tracker_.style = solidLine | resizeInside;
  tracker_.handleSize = 6;
}

void CAreaSettingDlg::ShowArea() {
  edits_.Write(hwnd_, area_);
  PlaceTracker();
}

void CAreaSettingDlg::PlaceTracker() {
  if (!hwnd_) return;
  tracker_.rect = AreaToThumbnail(area_, Space(), ChildRect(hwnd_, controls_.area));
  RedrawPicture();
}

void CAreaSettingDlg::RedrawPicture() {
  if (hwnd_) InvalidateRect(Item(controls_.picture), nullptr, FALSE);
}

void CAreaSettingDlg::OnDrag(Point point) {
  if (!DragTracker(hwnd_, controls_.picture, tracker_, point)) return;
  const Rect control = ChildRect(hwnd_, controls_.area);
  // The rectangle is held on the control before it is converted, so the area is worked out from a
  // place the tracker may really take; HoldDraggedArea then has the last word on area_.
  tracker_.rect = ClampTrackerToThumbnail(tracker_.rect, control, TrackerLowerLimit(control));
  area_ = HoldDraggedArea(ThumbnailToArea(tracker_.rect, control, Space()));
  edits_.Write(hwnd_, area_);
  RedrawPicture();
}

LRESULT CAreaSettingDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Other notifications, such as button clicks, go on to the default handling.
      if (HIWORD(wParam) != EN_CHANGE) break;
      if (edits_.Typed(hwnd_, LOWORD(wParam), area_, [this](AreaEdge e, int32_t v) { return HoldEdge(e, v); }))
        PlaceTracker();
      return 0;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (static_cast<int>(item.CtlID) != controls_.picture) break;
      DrawPictureWithTracker(item, tracker_, [this](HDC dc, const RECT& area) { DrawPicture(dc, area); });
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      OnDrag({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_SETCURSOR:
      // wParam is the window under the cursor and the low word of lParam the hit-test code; over a
      // child control the default handling picks the cursor.
      if (reinterpret_cast<HWND>(wParam) == hwnd_ && tracker_.SetCursor(hwnd_, LOWORD(lParam))) return TRUE;
      break;
    case WM_NCHITTEST:
      return DragSurfaceHitTest(hwnd_, lParam, controls_.area);
    default:
      break;
  }
  return DefaultHandling(message, wParam, lParam);
}

}  // namespace corv
