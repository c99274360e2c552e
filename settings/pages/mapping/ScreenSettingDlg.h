// The part-of-screen dialog: the user chooses a rectangle of the desktop by
// dragging a tracker over a live thumbnail, by clicking two corners on the
// capture overlay, or by typing its edges. It works in physical pixels and
// stores the rectangle in logical pixels, with ScreenId SCREEN_MAP_PART, into
// the mirror of the tablet it was set up for.
#pragma once

#include <windows.h>

#include <cstdint>

#include "settings/core/Geometry.h"
#include "settings/pages/mapping/AreaSettingDlg.h"
#include "settings/pages/mapping/MappingHost.h"
#include "settings/pages/mapping/ScreenAreaCaptureDlg.h"
#include "settings/pages/mapping/core/AreaEdges.h"
#include "settings/pages/mapping/core/MonitorLayout.h"

namespace corv {

class CScreenSettingDlg : public CAreaSettingDlg {
 public:
  static constexpr UINT kThumbnailTimer = 1571;

  explicit CScreenSettingDlg(MappingHost& host);
  ~CScreenSettingDlg() override;

  // Before every modal run: the tablet and its mapped rectangle, the
  // monitors as they are now.
  void Setup(uint64_t tabletHandle);

  // The captured rectangle, in screen (logical) coordinates.
  void ApplyCapturedRect(const Rect& captured);
  void RefreshThumbnail();

  const Rect& ChosenRect() const { return area_; }
  uint32_t RecordedMonitor() const { return recordedMonitor_; }
  // The monitor chosen on the page: its id and its physical rectangle, which
  // tells it from other monitors of its model.
  void SetRecordedMonitor(uint32_t monitorId, const Rect& physical) {
    recordedMonitor_ = monitorId;
    recordedRect_ = physical;
  }
  CScreenAreaCaptureDlg& Capture() { return capture_; }

  bool PreTranslateMessage(MSG& message) override;

 protected:
  bool OnInitDialog() override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  Rect Space() const override { return desktop_; }
  int32_t HoldEdge(AreaEdge edge, int32_t value) const override;
  int32_t TrackerLowerLimit(const Rect& thumbnail) const override;
  Rect HoldDraggedArea(const Rect& area) const override;
  void DrawPicture(HDC dc, const RECT& area) override;

 private:
  void OnOk();
  void Stop();
  int RecordedEntry() const;
  void Record(int entry);

  MappingHost& host_;
  uint64_t tabletHandle_ = 0;
  MonitorLayout layout_;
  Rect desktop_;
  uint32_t recordedMonitor_ = 0;
  Rect recordedRect_;  // physical
  HBITMAP thumbnail_ = nullptr;
  CScreenAreaCaptureDlg capture_;
};

}  // namespace corv
