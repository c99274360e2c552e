// The settings application's top-level window (window class "Lantrel", empty
// title): the skinned frame with its title, minimise and close buttons, page
// buttons and the notification-area icon. Close, minimise and Escape only
// hide it; the program ends through the tray menu's "exit".
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "settings/ui/Caption.h"
#include "settings/ui/CustomButton.h"
#include "settings/ui/Dialog.h"
#include "settings/ui/GdiObject.h"

namespace corv {

inline constexpr UINT WM_TRAY_NOTIFY = 0x0465;

class CLantrelDlg : public ui::Dialog {
 public:
  explicit CLantrelDlg(bool startHidden);
  ~CLantrelDlg() override;

  void ShowMainWindow();

  bool PreTranslateMessage(MSG& message) override;

 protected:
  bool OnInitDialog() override;
  HBRUSH OnCtlColor(HDC dc, HWND control, UINT message) override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void LoadMainLayout();
  void BuildMainBackground();
  void SkinButton(ui::CCustomButton& button, int id, uint32_t normal, uint32_t highlighted,
                  const wchar_t* textKey, int x, int y, int width, int height);
  void AddTrayIcon();
  void RemoveTrayIcon();
  void OnTrayNotify(UINT mouseMessage);
  void OnServiceMessage(WPARAM code, LPARAM value);

  bool startHidden_;
  HICON icon_ = nullptr;
  RECT mainRect_{};
  ui::OwnedBrush backgroundBrush_;
  ui::CCaption title_;
  ui::CCustomButton minimiseButton_;
  ui::CCustomButton closeButton_;
  ui::CCustomButton penButton_;
  ui::CCustomButton mapButton_;
  ui::CCustomButton functionButton_;
  ui::CCustomButton aboutButton_;
  NOTIFYICONDATAW trayIcon_{};
  bool trayIconAdded_ = false;
};

}  // namespace corv
