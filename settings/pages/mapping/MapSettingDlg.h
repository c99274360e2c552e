// The mapping page: pen or mouse mode and mouse speed, the part of the
// desktop and of the tablet in use, hand, Windows Ink, and for a pen display
// its rotation, calibration and picture settings; a preview joins the mapped
// screen area to the used tablet area. Every change is sent at once and
// saved.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "settings/pages/SettingsPage.h"
#include "settings/core/Geometry.h"
#include "settings/pages/mapping/MappingHost.h"
#include "settings/pages/mapping/MonitorSettingDlg.h"
#include "settings/pages/mapping/ScreenSettingDlg.h"
#include "settings/pages/mapping/TabletCalibrationDlg.h"
#include "settings/pages/mapping/WorkAreaSettingDlg.h"
#include "settings/ui/Button.h"
#include "settings/ui/skin/ComboCommandTarget.h"
#include "settings/ui/Trackbar.h"
#include "settings/ui/skin/CustomComboBox.h"

namespace Gdiplus {
class Bitmap;
}

namespace corv {

class CMapSettingDlg : public SettingsPage, public ui::ComboCommandTarget {
 public:
  CMapSettingDlg(MappingHost& host, MonitorControl& monitorControl);
  ~CMapSettingDlg() override;

  void OnComboCommand(int controlId, uint32_t command) override;

  // Refills the desktop thumbnail (every 2 s while the page is shown).
  HBITMAP CaptureDesktop();
  void UpdateScreenMapView();
  void UpdateWorkAreaView();
  // A capture point from the service, for the part-of-tablet dialog.
  void OnCapturePointTaken() { areaDialog_.OnCapturePointTaken(); }
  // A tablet went away: its calibration ends with it.
  void OnTabletRemoved(uint64_t tabletHandle) { calibration_.OnTabletRemoved(tabletHandle); }

  const Rect& ScreenPreview() const { return screenPreview_; }
  const Rect& AreaPreview() const { return areaPreview_; }
  uint32_t DevicePictureId() const { return pictureId_; }
  ui::CCustomComboBox& ScreenCombo() { return screenCombo_; }
  ui::CCustomComboBox& AreaCombo() { return areaCombo_; }
  ui::CCustomComboBox& RotationCombo() { return rotationCombo_; }
  CScreenSettingDlg& ScreenDialog() { return screenDialog_; }
  CWorkAreaSettingDlg& AreaDialog() { return areaDialog_; }
  CMonitorSettingDlg& MonitorDialog() { return monitorDialog_; }
  CTabletCalibrationDlg& Calibration() { return calibration_; }

 protected:
  bool OnInitDialog() override;
  void ShowDevice(DeviceMirror& device) override;
  void ShowNoDevice() override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void AttachButtons();
  void OnMode();
  void OnInk();
  void OnHand();
  void OnRestore();
  void OnMonitorSettings();
  void OnCalibrate();
  void OnSpeed(int position);
  void SendWorkArea();
  void SendScreenMap();
  void ShowModeControls(bool penDisplay);
  void ShowSpeed(bool shown);
  void DrawPreview(const DRAWITEMSTRUCT& item);
  void ShowError(const wchar_t* key, const std::wstring& detail = {});
  void LoadCombo(ui::CCustomComboBox& combo, int id, uint32_t menu, uint32_t checked);

  MappingHost& host_;
  uint64_t tabletHandle_ = 0;
  int modeIndex_ = 0;
  int inkChecked_ = 0;
  int handIndex_ = 0;
  uint8_t mouseRate_ = 0;
  Rect screenPreview_;
  Rect areaPreview_;
  HBITMAP desktopBitmap_ = nullptr;
  std::unique_ptr<Gdiplus::Bitmap> devicePicture_;
  uint32_t pictureId_ = 0;
  ui::Button penMode_;
  ui::Button mouseMode_;
  ui::Button rightHand_;
  ui::Button leftHand_;
  ui::Button ink_;
  ui::Button calibrate_;
  ui::Button monitorSettings_;
  ui::Button restore_;
  ui::Trackbar speed_;
  ui::CCustomComboBox screenCombo_;
  ui::CCustomComboBox areaCombo_;
  ui::CCustomComboBox rotationCombo_;
  CScreenSettingDlg screenDialog_;
  CWorkAreaSettingDlg areaDialog_;
  CMonitorSettingDlg monitorDialog_;
  CTabletCalibrationDlg calibration_;
};

}  // namespace corv
