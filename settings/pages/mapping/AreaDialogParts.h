// What the part-of-screen and part-of-tablet dialogs share: the four edge
// edits, the tracker dragged over an area control, and a surface that drags
// the dialog outside that control.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>

#include "settings/core/Geometry.h"
#include "settings/pages/SettingsPage.h"
#include "settings/pages/mapping/core/AreaEdges.h"
#include "settings/ui/skin/CustomRectTracker.h"

namespace corv {

void SetDialogTexts(HWND dialog, std::initializer_list<PageText> texts);

class AreaEdits {
 public:
  AreaEdits(int left, int top, int right, int bottom) : ids_{left, top, right, bottom} {}

  void Write(HWND dialog, const Rect& r);
  // An edit's change: its number, held by `hold`, becomes that edge of r and
  // is written back when it was held. False for another control, or while
  // the dialog writes the edits itself.
  bool Typed(HWND dialog, int editId, Rect& r, const std::function<int32_t(AreaEdge, int32_t)>& hold);

 private:
  int ids_[4];  // left, top, right, bottom
  bool updating_ = false;
};

// A press on the tracker drags it (a press elsewhere does nothing); true
// when the tracker was moved or resized. The picture control under the
// tracker is repainted either way.
bool DragTracker(HWND dialog, int pictureId, ui::CCustomRectTracker& tracker, Point point);
// Paints an owner-drawn picture control and the tracker (dialog coordinates)
// over it through one off-screen bitmap: drawPicture fills the control's
// own rectangle, then the tracker is framed in red. The frame, one pixel
// outside the tracker, is held inside the control: nothing is drawn on the
// dialog around it, so nothing stays there when the tracker moves.
void DrawPictureWithTracker(const DRAWITEMSTRUCT& item, const ui::CCustomRectTracker& tracker,
                            const std::function<void(HDC dc, const RECT& area)>& drawPicture);
// WM_NCHITTEST of a dialog without a title bar: any free point outside the
// area control drags the dialog.
LRESULT DragSurfaceHitTest(HWND dialog, LPARAM lParam, int areaId);

}  // namespace corv
