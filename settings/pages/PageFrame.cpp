#include "settings/pages/PageFrame.h"

#include "settings/res/ResourceIds.h"

namespace corv {

namespace {
// Background pictures of the pages.
constexpr uint32_t kPageBackground = 188;  // function and about pages
constexpr uint32_t kMapBackground = 194;
}  // namespace

CMapPageFrame::CMapPageFrame(PageHost& host)
    : SettingsPage(IDD_MAP_PAGE, kMapBackground, host,
                   {{1133, L"map_window", L"tablet_mode"},
                    {1069, L"map_window", L"pen"},
                    {1070, L"map_window", L"mouse"},
                    {1102, L"map_window", L"mouse_rate"},
                    {1099, L"map_window", L"slow"},
                    {1100, L"map_window", L"fast"},
                    {1131, L"map_window", L"screen_map"},
                    {1132, L"map_window", L"workarea_set"},
                    {1042, L"map_window", L"right_hand"},
                    {1043, L"map_window", L"left_hand"},
                    {1045, L"map_window", L"enable_tabletpc"},
                    {1252, L"map_window", L"rotate"},
                    {1255, L"map_window", L"Calibrated"},
                    {1218, L"map_window", L"StartCalibrate"},
                    {1256, L"map_window", L"monitorSetting"},
                    {1219, L"map_window", L"setting"},
                    {1073, L"main_window", L"setdefault"}}) {}

CFunctionPageFrame::CFunctionPageFrame(PageHost& host)
    : SettingsPage(IDD_FUNCTION_PAGE, kPageBackground, host,
                   {{1286, L"function_window", L"noShortcutKey"}}) {}

CAboutPageFrame::CAboutPageFrame(PageHost& host)
    : SettingsPage(IDD_ABOUT_PAGE, kPageBackground, host,
                   {{1081, L"about_window", L"versioninfo"},
                    {1083, L"about_window", L"checkupdate"},
                    {1036, L"about_window", L"diagnosetool"},
                    {1084, L"about_window", L"copyright"}}) {}

void CAboutPageFrame::SetConnectionStatus(bool connected, const std::wstring& text) {
  connected_ = connected;
  HWND line = Item(kStatusLine);
  if (!line) return;
  SetWindowTextW(line, text.c_str());
  InvalidateRect(line, nullptr, TRUE);
}

HBRUSH CAboutPageFrame::OnCtlColor(HDC dc, HWND control, UINT message) {
  HBRUSH brush = SettingsPage::OnCtlColor(dc, control, message);
  if (control && control == Item(kStatusLine)) {
    SetTextColor(dc, connected_ ? RGB(0, 0, 0) : RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  }
  return brush;
}

}  // namespace corv
