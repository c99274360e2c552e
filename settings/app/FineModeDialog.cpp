/*
 * Stretches a layered window over one monitor and moves a child control onto the rectangle to be
 * kept clear. Layering is set once at initialisation; ShowOver can then be called again with new
 * rectangles, and HideOverlay keeps the window for the next time.
 */
#include "settings/app/FineModeDialog.h"

#include "settings/res/ResourceIds.h"

namespace corv {

CFineModeDialog::CFineModeDialog() : Dialog(IDD_FINE_MODE) {
  overlayBrush_.Reset(CreateSolidBrush(RGB(11, 11, 11)));
}

bool CFineModeDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  // Never activated: the drawing program under it keeps the keyboard.
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE,
                    GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) | WS_EX_LAYERED | WS_EX_NOACTIVATE);
  using SetAttributes = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
  // Without the function the overlay stays an ordinary opaque window.
  if (HMODULE user32 = GetModuleHandleW(L"User32.DLL")) {
    auto setAttributes =
        reinterpret_cast<SetAttributes>(reinterpret_cast<void*>(GetProcAddress(user32, "SetLayeredWindowAttributes")));
    // White pixels become fully transparent, while the rest is drawn at 90 of 255, about 35
    // percent opaque.
    if (setAttributes) setAttributes(hwnd_, RGB(255, 255, 255), 90, LWA_COLORKEY | LWA_ALPHA);
  }
  // No control takes the focus, which would activate the overlay.
  return false;
}

bool CFineModeDialog::ShowOver(const wire::FineModeRects& rects) {
  const wire::WireRect monitor = rects.MonitorRect;
  const wire::WireRect fine = rects.FineRect;
  if (monitor.right <= monitor.left || monitor.bottom <= monitor.top) {
    HideOverlay();
    return false;
  }
  SetWindowPos(hwnd_, HWND_TOPMOST, monitor.left, monitor.top, monitor.right - monitor.left,
               monitor.bottom - monitor.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  POINT corners[2] = {{fine.left, fine.top}, {fine.right, fine.bottom}};
  // Converted only after the window has moved, since the result depends on its position: with the
  // client area starting at x 1920, a fine left edge of 2400 becomes 480.
  ScreenToClient(hwnd_, &corners[0]);
  ScreenToClient(hwnd_, &corners[1]);
  MoveWindow(Item(kClearRect), corners[0].x, corners[0].y, corners[1].x - corners[0].x,
             corners[1].y - corners[0].y, TRUE);
  // Repaints the whole overlay, so the area the control has left turns dark again.
  InvalidateRect(hwnd_, nullptr, TRUE);
  ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  return true;
}

void CFineModeDialog::HideOverlay() { ShowWindow(hwnd_, SW_HIDE); }

bool CFineModeDialog::PreTranslateMessage(MSG& message) {
  // Neither Enter nor Escape ends the overlay.
  return message.message == WM_KEYDOWN && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE);
}

HBRUSH CFineModeDialog::OnCtlColor(HDC dc, HWND control, UINT message) {
  return overlayBrush_.Get();
}

}  // namespace corv
