// Base of the part-of-screen and part-of-tablet dialogs: an area of a space
// (the desktop in physical pixels, the tablet in its units) shown by a
// tracker over an area control and by four edge edits. The tracker is
// dragged with the mouse and held on the area control, drawn in red inside
// the owner-drawn picture under it; typed edges are held in the space; any
// free point outside the area control drags the dialog, which has no title
// bar.
#pragma once

#include <windows.h>

#include "settings/core/Geometry.h"
#include "settings/pages/mapping/AreaDialogParts.h"
#include "settings/pages/mapping/core/AreaEdges.h"
#include "settings/ui/Dialog.h"
#include "settings/ui/skin/CustomRectTracker.h"

namespace corv {

// The controls of an area dialog.
struct AreaControls {
  int area;     // the control the tracker moves over
  int picture;  // the owner-drawn control that the tracker is drawn in
  int left, top, right, bottom;  // the edge edits
};

class CAreaSettingDlg : public ui::Dialog {
 public:
  const ui::CCustomRectTracker& Tracker() const { return tracker_; }

 protected:
  CAreaSettingDlg(UINT templateId, const AreaControls& controls);

  // The space the area is counted in.
  virtual Rect Space() const = 0;
  // A typed edge, held within the space.
  virtual int32_t HoldEdge(AreaEdge edge, int32_t value) const = 0;
  // The lowest the tracker's bottom may lie on the area control.
  virtual int32_t TrackerLowerLimit(const Rect& areaControl) const { return areaControl.bottom; }
  // The area that a drag gave, held where the dialog needs it.
  virtual Rect HoldDraggedArea(const Rect& area) const { return area; }
  // Fills the picture control (dc and area in its own coordinates).
  virtual void DrawPicture(HDC dc, const RECT& area) = 0;

  // The area into the edits and the tracker over it.
  void ShowArea();
  // The tracker placed over the area, and drawn again.
  void PlaceTracker();
  void RedrawPicture();

  // The edge edits, the drag, the drawing, the cursor and the moving;
  // everything else gets the default handling.
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  Rect area_;
  AreaEdits edits_;
  ui::CCustomRectTracker tracker_;

 private:
  void OnDrag(Point point);

  AreaControls controls_;
};

}  // namespace corv
