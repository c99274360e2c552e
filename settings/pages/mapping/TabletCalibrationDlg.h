// The calibration window of a pen display: black over the display's own
// monitor with one white cross at a time. The service suspends its
// correction when the window starts; the suspension always ends: with the
// factors after the fifth tap, or without new factors on Escape, on close,
// when the tablet goes away and when the program ends.
#pragma once

#include <windows.h>

#include <cstdint>

#include "settings/pages/mapping/MappingHost.h"
#include "settings/pages/mapping/core/CalibrationTargets.h"
#include "settings/ui/Dialog.h"
#include "settings/ui/GdiObject.h"

namespace corv {

class CTabletCalibrationDlg : public ui::Dialog {
 public:
  explicit CTabletCalibrationDlg(MappingHost& host);
  ~CTabletCalibrationDlg() override;

  // Covers the tablet's monitor, suspends the service's correction and shows
  // the first target. False, and nothing sent, when the tablet is not mapped
  // to its own monitor, its monitor is not among the monitors, or the window
  // cannot be made.
  bool Begin(uint64_t tabletHandle);
  // Ends a running calibration without new factors.
  void Abort();
  // The tablet went away: the window closes; there is no service side left.
  void OnTabletRemoved(uint64_t tabletHandle);

  bool Running() const { return running_; }
  uint64_t TabletHandle() const { return tabletHandle_; }
  const CalibrationTargets& Targets() const { return targets_; }

  bool PreTranslateMessage(MSG& message) override;

 protected:
  HBRUSH OnCtlColor(HDC dc, HWND control, UINT message) override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Tap(Point point);
  void Paint();
  void Hide();

  MappingHost& host_;
  uint64_t tabletHandle_ = 0;
  bool running_ = false;
  CalibrationTargets targets_;
  ui::OwnedBrush black_;
};

}  // namespace corv
