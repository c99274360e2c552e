// The pen page (template 135): the pressure curve with its three handles,
// the live pressure of the pen read through Wintab32, the functions of the
// two pen buttons and a restore button.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "settings/core/PressureCurveGeometry.h"
#include "settings/pages/PageHost.h"
#include "settings/pages/SettingsPage.h"
#include "settings/ui/Button.h"
#include "settings/ui/Control.h"
#include "settings/ui/skin/ComboCommandTarget.h"
#include "settings/ui/skin/CustomComboBox.h"
#include "shared/core/DrawProtocol.h"

namespace Gdiplus {
class Bitmap;
}

namespace corv {

// A static control of the page that the page paints itself.
class PaintedStatic : public ui::Control {
 public:
  std::function<void(HDC dc, const RECT& client)> onPaint;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CPenSettingDlg : public SettingsPage, public ui::ComboCommandTarget {
 public:
  static constexpr int kCurveBox = 1060;
  static constexpr int kLeftHandle = 1093;
  static constexpr int kMiddleHandle = 1094;
  static constexpr int kRightHandle = 1095;
  static constexpr int kPressureBar = 1162;
  static constexpr int kPressureValue = 1141;
  static constexpr int kUpperButton = 1057;  // pen-button record 2
  static constexpr int kLowerButton = 1058;  // pen-button record 1
  static constexpr int kUpperText = 1109;
  static constexpr int kLowerText = 1110;
  static constexpr int kRestore = 1063;
  static constexpr UINT kShowPressureMessage = WM_USER + 102;

  explicit CPenSettingDlg(PageHost& host);
  ~CPenSettingDlg() override;

  void OnComboCommand(int controlId, uint32_t command) override;
  // Shows the stored function of pen-button record 1 or 2.
  void ShowKeyFunction(int record);

  // The Wintab32 binding: loaded from the system folder, one context whose
  // packets carry buttons, x, y and normal pressure.
  bool LoadWintab();
  void OpenPenContext();
  void UnloadWintab();
  // After the service reopened its pen-data section, or a repair replaced
  // the library.
  void ReloadWintab();

  // The pictures the page shows for this tablet (or none), made ahead of
  // its first paint.
  void MakePicturesAhead(const DeviceMirror* device) const;

  uint32_t LastPressure() const { return lastPressure_; }
  const CurveValues& Curve() const { return curve_; }

 protected:
  bool OnInitDialog() override;
  void ShowDevice(DeviceMirror& device) override;
  void ShowNoDevice() override;
  HBRUSH OnCtlColor(HDC dc, HWND control, UINT message) override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct WintabEntryPoints;

  // A tablet of a vendor whose pens the page shows.
  bool ShowsPen() const;
  void ShowNothing();
  void PlaceCurveHandles();
  Rect ChildRect(int id) const;
  void OnButtonDown(Point point);
  void OnMouseMove(Point point);
  void FinishDrag();
  void OnRestoreDefault();
  void OnWintabPacket(WPARAM serial);
  void DrawPressureCurve(HDC dc, const RECT& client);
  void DrawPressureBar(HDC dc, const RECT& client);
  ui::CCustomComboBox& ButtonOfRecord(int record);

  std::unique_ptr<Gdiplus::Bitmap> boxPicture_;
  CurveHandle dragged_ = CurveHandle::None;
  CurveValues curve_;
  CurveHandles handles_;
  bool curveShown_ = false;
  std::unique_ptr<WintabEntryPoints> wintab_;
  uint32_t pressureMaximum_ = 0;
  uint32_t lastPressure_ = 0;
  PaintedStatic curveBox_;
  PaintedStatic pressureBar_;
  ui::CCustomComboBox upperButton_;
  ui::CCustomComboBox lowerButton_;
  ui::Button restoreButton_;
};

}  // namespace corv
