// The pen display's monitor picture settings (colour preset, gains,
// brightness, contrast, factory defaults, store) and the display rotation.
// The mapping page owns one; it selects the pen display before opening the
// dialog and before each rotation.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "settings/pages/mapping/MappingHost.h"
#include "settings/pages/mapping/MonitorControl.h"
#include "settings/ui/Dialog.h"
#include "settings/ui/Trackbar.h"

namespace corv {

class CMonitorSettingDlg : public ui::Dialog {
 public:
  CMonitorSettingDlg(MappingHost& host, MonitorControl& control);

  // Finds the monitor whose id is the tablet's TabletMonitorNumber among
  // monitors 1 .. MonitorCount (of several of one model, the one the tablet
  // is mapped onto), takes its display mode, adapter name and
  // physical monitors. False, nothing changed, when none carries it.
  bool SelectPenDisplay(uint64_t tabletHandle);
  // Turns the selected display to orientation 0 .. 3; nothing before a
  // display was selected.
  void RotateDisplay(uint32_t orientation);

  MonitorControl& Control() { return control_; }
  const DEVMODEW& DisplayMode() const { return mode_; }

 protected:
  bool OnInitDialog() override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Slider {
    int sliderId;
    int textId;
    MonitorRange range;
    ui::Trackbar control;
  };
  void ReadGains();
  void ShowRange(Slider& slider);
  void OnPreset(int radioId);
  void OnSlider(int index, int position);
  void OnFactoryDefaults();
  void OnStore();
  void EnableGains(bool enabled);
  void ShowValue(const Slider& slider, uint32_t value);
  void ApplyMode(uint32_t orientation);

  MappingHost& host_;
  MonitorControl& control_;
  DEVMODEW mode_{};
  std::wstring adapterName_;
  bool haveMode_ = false;
  Slider sliders_[5];
};

}  // namespace corv
