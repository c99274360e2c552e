// The settings application's top-level window (window class "Lantrel", empty
// title): the connected tablets' chooser and picture, the four page buttons
// and pages, the notification-area icon, the message bar and the fine-mode
// overlay. It keeps one device mirror per connected tablet and follows the
// service's messages. Close, minimise and Escape only hide it; the program
// ends through the tray menu's "exit".
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <vector>

#include "settings/app/FineModeDialog.h"
#include "settings/display/MonitorTables.h"
#include "settings/app/MsgDisplay.h"
#include "settings/pages/about/AboutSettingDlg.h"
#include "settings/pages/keys/FunctionSettingDlg.h"
#include "settings/pages/keys/SelectApplicationDlg.h"
#include "settings/link/SettingsLinkClient.h"
#include "settings/app/XmlPanelLayout.h"
#include "settings/pages/mapping/MapSettingDlg.h"
#include "settings/pages/mapping/MappingHost.h"
#include "settings/pages/mapping/MonitorControl.h"
#include "settings/pages/pen/PenSettingDlg.h"
#include "settings/core/DeviceList.h"
#include "settings/ui/skin/Caption.h"
#include "settings/ui/skin/CustomButton.h"
#include "settings/ui/ComboBox.h"
#include "settings/ui/Dialog.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/PageSwitcher.h"
#include "shared/win/XmlFile.h"

namespace corv {

inline constexpr UINT WM_TRAY_NOTIFY = 0x0465;

class CLantrelDlg : public ui::Dialog, public MappingHost {
 public:
  static constexpr UINT kPreviewTimer = 1570;
  // Frees removed mirrors once no dialog or menu of ours runs its own loop.
  static constexpr UINT kReleaseTimer = 1571;
  // Makes the windows not made yet, one a tick, once the window has nothing
  // left to paint.
  static constexpr UINT kMakeWindowsTimer = 1572;

  explicit CLantrelDlg(bool startHidden);
  ~CLantrelDlg() override;

  void ShowMainWindow();
  void ShowPage(int pageId);
  void UpdateDeviceView();
  void ShowFineModeOverlay(LPARAM state);

  bool PreTranslateMessage(MSG& message) override;

  // What the pages reach through the main window.
  SettingsLinkCalls& Link() override { return linkClient_; }
  MonitorTables& Monitors() override { return monitors_; }
  DeviceMirror* CurrentDevice() override { return devices_.Current(); }
  DeviceMirror* FindDevice(uint64_t tabletHandle) override { return devices_.Find(tabletHandle); }
  HWND HostWindow() override { return hwnd_; }

 protected:
  bool OnInitDialog() override;
  HBRUSH OnCtlColor(HDC dc, HWND control, UINT message) override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void MakeFirstPicturesAhead();
  void LoadMainLayout();
  void BuildMainBackground();
  void SkinButton(ui::CCustomButton& button, int id, uint32_t normal, uint32_t highlighted,
                  const wchar_t* textKey, int x, int y, int width, int height);
  void CreatePages();
  SettingsPage* PageById(int pageId);
  // Makes the page when it is not made yet and gives it what it missed
  // meanwhile; false when it cannot be made.
  bool MakePage(int pageId);
  void MakeFineModeOverlay();
  void MakeNextWindow();
  void ShowConnectionStatus();
  void AddTrayIcon();
  void RemoveTrayIcon();
  // The tablets' mirrors, read from the service; then shown.
  void ReadDevices();
  void ShowDevices();
  std::unique_ptr<DeviceMirror> BuildMirror(uint64_t tabletHandle);
  void FillChooser();
  void MakeDevicePictureAhead(const DeviceMirror& device);
  void ShowDevicePicture();
  void DrawDevicePicture(HWND control, HDC dc);
  void RefreshDesktopPreview();
  void FocusMouseSpeedIfMouseMode();
  void OnTrayNotify(UINT mouseMessage);
  void OnServiceMessage(WPARAM code, LPARAM value);
  void OnTabletAdded(uint64_t tabletHandle);
  void OnTabletRemoved(uint64_t tabletHandle);
  void CloseOwnMenusAndDialogs();
  bool OwnLoopRunning() const;
  void ReleaseRetiredMirrors();
  ui::CCustomButton* ButtonOfPage(int pageId);

  bool startHidden_;
  HICON icon_ = nullptr;
  RECT mainRect_{};
  RECT slotA_{};
  RECT slotB_{};
  ui::OwnedBrush backgroundBrush_;
  ui::CCaption title_;
  ui::ComboBox chooser_;  // the connected tablets, in the device list's order
  ui::CCustomButton minimiseButton_;
  ui::CCustomButton closeButton_;
  ui::CCustomButton penButton_;
  ui::CCustomButton mapButton_;
  ui::CCustomButton functionButton_;
  ui::CCustomButton aboutButton_;
  NOTIFYICONDATAW trayIcon_{};
  bool trayIconAdded_ = false;
  UINT taskbarCreatedMessage_ = 0;

  // The page slots, in the order the pages are made.
  SystemMonitorControl monitorControl_;
  SystemProcessSource processSource_;
  CPenSettingDlg penPage_{*this};
  CMapSettingDlg mapPage_{*this, monitorControl_};
  CFunctionSettingDlg functionPage_{*this, processSource_};
  CAboutSettingDlg aboutPage_{*this};
  ui::PageSwitcher pages_;  // by dialog id
  CMsgDisplay msgDisplay_;
  CFineModeDialog fineMode_;

  CSettingsLinkClient linkClient_;
  SystemMonitorSource monitorSource_;
  MonitorTables monitors_;
  std::unique_ptr<XmlFile> layoutFile_;
  std::unique_ptr<XmlPanelLayout> layout_;
  DeviceList devices_;
  std::vector<std::unique_ptr<DeviceMirror>> retiredDevices_;
  uint32_t devicePicture_ = 0;  // PNG id of the current tablet's picture; 0 = none
  bool comStarted_ = false;
  size_t madeLater_ = 0;  // windows that the make-windows timer went through
};

}  // namespace corv
