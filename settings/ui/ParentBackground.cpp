#include "settings/ui/ParentBackground.h"

#include "settings/ui/Screen.h"

namespace corv::ui {

HBRUSH ParentBackgroundBrush(HWND child, HDC dc) {
  HWND parent = GetParent(child);
  HBRUSH brush = nullptr;
  if (parent) {
    brush = reinterpret_cast<HBRUSH>(
        SendMessageW(parent, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(parent)));
  }
  return brush ? brush : GetSysColorBrush(COLOR_BTNFACE);
}

void PaintParentBackground(HWND child, HDC dc, const RECT& area) {
  const Rect place = ChildRectInParent(child);
  HBRUSH brush = ParentBackgroundBrush(child, dc);
  // A pattern brush starts at the brush origin; moving the origin by the
  // child's place lines the picture up with the parent's.
  POINT origin{};
  SetBrushOrgEx(dc, -place.left, -place.top, &origin);
  FillRect(dc, &area, brush);
  SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
}

}  // namespace corv::ui
