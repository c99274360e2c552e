#include "settings/pages/PageFrame.h"

#include "settings/res/ResourceIds.h"

namespace corv {

CAboutPageFrame::CAboutPageFrame() : CPageFrame(IDD_ABOUT_PAGE) {}

void CAboutPageFrame::SetConnectionStatus(bool connected, const std::wstring& text) {
  connected_ = connected;
  HWND line = Item(kStatusLine);
  if (!line) return;
  SetWindowTextW(line, text.c_str());
  InvalidateRect(line, nullptr, TRUE);
}

HBRUSH CAboutPageFrame::OnCtlColor(HDC dc, HWND control, UINT message) {
  HBRUSH brush = CPageFrame::OnCtlColor(dc, control, message);
  if (control && control == Item(kStatusLine)) {
    SetTextColor(dc, connected_ ? RGB(0, 0, 0) : RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  }
  return brush;
}

}  // namespace corv
