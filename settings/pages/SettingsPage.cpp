/*
 * Fills a page's template texts once its window exists, and hides or brings back its controls as
 * tablets go and come. Hidden controls are remembered in one list, so what returns is exactly what
 * was taken away.
 */
#include "settings/pages/SettingsPage.h"

#include "settings/ui/UiText.h"

namespace corv {

SettingsPage::SettingsPage(UINT templateId, uint32_t backgroundId, PageHost& host,
                           std::initializer_list<PageText> texts)
    : CCustomDialogEx(templateId, backgroundId), host_(host), texts_(texts) {}

bool SettingsPage::OnInitDialog() {
  CCustomDialogEx::OnInitDialog();
  for (const PageText& text : texts_) {
    if (HWND control = Item(text.controlId))
      SetWindowTextW(control, ui::LoadUiText(text.section, text.key).c_str());
  }
  if (!device_ && ShowsDevice()) HideControls();
  return true;
}

void SettingsPage::SetDevice(DeviceMirror* device) {
  device_ = device;
  if (!hwnd_ || !ShowsDevice()) return;
  if (!device) {
    ShowNoDevice();
    HideControls();
    return;
  }
  RestoreControls();
  ShowDevice(*device);
}

void SettingsPage::HideControls() {
  // The control's own style bit is tested, not IsWindowVisible, which also depends on the parent.
  // A control already hidden is not recorded, so it stays hidden on restore.
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
    hiddenControls_.push_back(child);
    ShowWindow(child, SW_HIDE);
  }
}

void SettingsPage::RestoreControls() {
  for (HWND child : hiddenControls_)
    if (IsWindow(child)) ShowWindow(child, SW_SHOWNA);
  hiddenControls_.clear();
}

}  // namespace corv
