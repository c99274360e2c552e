// The about page: the program's version, whether the current tablet is
// connected, the notice, the diagnose tool, and the update check, which reads
// the maker's manifest every two hours on a worker thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "settings/pages/SettingsPage.h"
#include "settings/pages/about/DiagnoseToolDlg.h"
#include "settings/pages/about/InstallerTrust.h"
#include "settings/pages/about/SoftUpdateDlg.h"
#include "settings/pages/about/core/UpdateSettings.h"
#include "settings/ui/UiThreadQueue.h"
#include "settings/ui/skin/PngResource.h"
#include "settings/ui/skin/Caption.h"
#include "settings/ui/skin/CustomButton.h"

namespace corv {

class CAboutSettingDlg : public SettingsPage {
 public:
  static constexpr int kLogo = 1080;
  static constexpr int kVersion = 1081;
  static constexpr int kHidden = 1082;
  static constexpr int kNotice = 1084;
  static constexpr int kDiagnose = 1036;
  static constexpr int kCheckUpdate = 1083;
  static constexpr int kForum = 1037;
  static constexpr int kStatusLine = 1285;
  static constexpr UINT_PTR kCheckTimer = 2;
  static constexpr UINT kCheckPeriodMs = 7200000;
  static constexpr int32_t kProgramVersion = 1022;

  explicit CAboutSettingDlg(PageHost& host);
  // Reads res\update.ini of programFolder in place of the program's own.
  CAboutSettingDlg(PageHost& host, const std::wstring& programFolder);
  ~CAboutSettingDlg() override;

  void SetConnectionStatus(bool connected, const std::wstring& text);
  bool Connected() const { return connected_; }

  // Called after the diagnose tool replaced the Wintab32 copy this program
  // loads, so that the pen page loads it again.
  std::function<void()> onWintabReplaced;

  // Starts a check unless one runs; openDialog opens the update dialog when
  // it ends.
  void CheckForUpdate(bool openDialog);
  int32_t LatestVersion() const { return latestVersion_; }

 protected:
  bool ShowsDevice() const override { return false; }
  bool OnInitDialog() override;
  HBRUSH OnCtlColor(HDC dc, HWND control, UINT message) override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CenterControls();
  void RunUpdateDialog();
  void RunDiagnoseTool();
  void OpenForum();
  void WaitForCheck();

  bool settingsLoaded_ = false;  // a manifest address is known
  UpdateSettings settings_;
  CDiagnoseToolDlg diagnoseTool_;
  CSoftUpdate updateDialog_{std::make_shared<SystemInstallerTrust>()};
  int32_t latestVersion_ = kProgramVersion;
  std::string installerUrl_;
  std::string notes_;
  bool connected_ = false;

  ui::CCaption version_;
  ui::CCaption notice_;
  ui::CCaption status_;
  ui::CCustomButton diagnoseButton_;
  ui::CCustomButton checkButton_;
  std::unique_ptr<Gdiplus::Bitmap> logo_;
  std::unique_ptr<ui::UiThreadQueue> queue_;
  std::thread checker_;
  bool checking_ = false;
};

// Reads res\update.ini of the program folder; false when it is missing or
// names no manifest address (no update check then).
bool LoadUpdateSettings(const std::wstring& programFolder, UpdateSettings& settings);

}  // namespace corv
