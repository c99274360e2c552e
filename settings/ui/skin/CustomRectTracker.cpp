/*
 * Draws a tracking rectangle with the base tracker, or as a frame with filled handles when a line
 * style is set.
 */
#include "settings/ui/skin/CustomRectTracker.h"

#include "settings/ui/GdiObject.h"
#include "settings/ui/Screen.h"

namespace corv::ui {

void CCustomRectTracker::Draw(HDC dc, HPEN pen) const {
  if (!(style & (solidLine | dottedLine))) {
    RectTracker::Draw(dc);
    return;
  }
  SavedDCState saved(dc);
  SetMapMode(dc, MM_TEXT);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  const Rect r = rect.Normalized();
  SelectObject(dc, pen);
  SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  SetROP2(dc, R2_COPYPEN);
  // Rectangle leaves out its right and bottom edge: for 10 to 20 the call gets 9 and 21, and a
  // one-pixel pen marks 9 and 20.
  Rectangle(dc, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
  if (style & (resizeInside | resizeOutside)) {
    OwnedBrush blue(CreateSolidBrush(0xFF0000));
    const uint32_t mask = HandleMask();
    for (int32_t h = hitTopLeft; h <= hitLeft; ++h) {
      if (!(mask & (1u << h))) continue;
      const RECT handle = ToRECT(TrackerHandleRect(r, static_cast<TrackerHit>(h), handleSize, style));
      FillRect(dc, &handle, blue.Get());
    }
  }
}

}  // namespace corv::ui
