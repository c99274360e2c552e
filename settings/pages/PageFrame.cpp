/*
 * Sets up three settings pages by giving the shared SettingsPage base a template, a background and
 * rows that tie control numbers to text keys. The about page also keeps a connection state, which
 * SetConnectionStatus stores and OnCtlColor turns into the colour of the status line.
 */
#include "settings/pages/PageFrame.h"

#include "settings/res/ResourceIds.h"

namespace corv {

namespace {
// Background pictures of the pages.
constexpr uint32_t kPenBackground = 192;
constexpr uint32_t kPageBackground = 188;  // function and about pages
}  // namespace

CPenPageFrame::CPenPageFrame(PageHost& host)
    : SettingsPage(IDD_PEN_PAGE, kPenBackground, host,
                   {{1140, L"pen_window", L"current_pressue"},
                    {1098, L"pen_window", L"tip_pressure"},
                    {1062, L"pen_window", L"input"},
                    {1061, L"pen_window", L"output"},
                    {1063, L"main_window", L"setdefault"}}) {}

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
  // Stored before the control is looked up, so the state is kept even when there is no status
  // line; the text is not.
  connected_ = connected;
  HWND line = Item(kStatusLine);
  if (!line) return;
  SetWindowTextW(line, text.c_str());
  // Repaints the line, so that OnCtlColor is asked again and the colour fits the new state.
  InvalidateRect(line, nullptr, TRUE);
}

HBRUSH CAboutPageFrame::OnCtlColor(HDC dc, HWND control, UINT message) {
  HBRUSH brush = SettingsPage::OnCtlColor(dc, control, message);
  // Without the null test, a null control would match a missing status line.
  if (control && control == Item(kStatusLine)) {
    SetTextColor(dc, connected_ ? RGB(0, 0, 0) : RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  }
  return brush;
}

}  // namespace corv
