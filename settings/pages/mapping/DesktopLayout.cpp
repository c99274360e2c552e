/*
 * Copies the monitor tables into the form the mapping arithmetic takes, finds controls in their
 * parent's coordinates, and stretches the desktop into a bitmap of a control's size.
 */
#include "settings/pages/mapping/DesktopLayout.h"

namespace corv {

MonitorLayout LayoutOf(const MonitorTables& tables) {
  MonitorLayout layout;
  layout.Count = tables.MonitorCount;
  const int count = layout.MonitorCount();
  // The bound is inclusive because entry 0 is used along with the monitors from 1: two monitors
  // give three entries.
  for (int i = 0; i <= count; ++i) {
    layout.Logical[i] = FromRECT(tables.LogicalMonitorTable[i].Rect);
    layout.Physical[i] = FromRECT(tables.PhysicalMonitorTable[i].Rect);
    layout.MonitorId[i] = tables.PhysicalMonitorTable[i].MonitorId;
  }
  return layout;
}

Rect ChildRect(HWND parent, int id) {
  HWND child = GetDlgItem(parent, id);
  return child ? ui::ChildRectInParent(child) : Rect{};
}

void CaptureDesktopInto(HBITMAP& bitmap, HWND sizeFrom, const Rect& source) {
  if (!sizeFrom) return;
  RECT client{};
  GetClientRect(sizeFrom, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  HDC controlDc = GetDC(sizeFrom);
  // The bitmap is made once, at the control's size, and reused. It comes from the control's DC
  // because a new memory DC would give a monochrome one.
  if (!bitmap) bitmap = CreateCompatibleBitmap(controlDc, client.right, client.bottom);
  if (bitmap && source.Width() > 0 && source.Height() > 0) {
    HWND desktop = GetDesktopWindow();
    HDC desktopDc = GetDC(desktop);
    HDC memory = CreateCompatibleDC(controlDc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SetStretchBltMode(memory, HALFTONE);
    // HALFTONE stretching needs the brush origin set again after the mode is chosen, or its
    // pattern may be misaligned.
    SetBrushOrgEx(memory, 0, 0, nullptr);
    StretchBlt(memory, 0, 0, client.right, client.bottom, desktopDc, source.left, source.top, source.Width(),
               source.Height(), SRCCOPY);
    // The bitmap has to leave this DC, as it can be selected into only one at a time and
    // DrawPreview selects it later.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(desktop, desktopDc);
  }
  ReleaseDC(sizeFrom, controlDc);
}

}  // namespace corv
