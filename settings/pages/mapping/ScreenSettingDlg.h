// The part-of-screen dialog: the user chooses a rectangle of the desktop by
// dragging a tracker over a live thumbnail, by clicking two corners on the
// capture overlay, or by typing its edges. It works in physical pixels and
// stores the rectangle in logical pixels, with ScreenId SCREEN_MAP_PART, into
// the mirror of the tablet it was set up for.
#pragma once

#include <windows.h>

#include <cstdint>

#include "settings/core/Geometry.h"
#include "settings/pages/mapping/AreaDialogParts.h"
#include "settings/pages/mapping/MappingHost.h"
#include "settings/pages/mapping/ScreenAreaCaptureDlg.h"
#include "settings/pages/mapping/core/AreaEdges.h"
#include "settings/pages/mapping/core/MonitorLayout.h"
#include "settings/ui/skin/CustomRectTracker.h"
#include "settings/ui/Dialog.h"

namespace corv {

class CScreenSettingDlg : public ui::Dialog {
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

  const Rect& ChosenRect() const { return rect_; }
  uint32_t RecordedMonitor() const { return recordedMonitor_; }
  void SetRecordedMonitor(uint32_t monitorId) { recordedMonitor_ = monitorId; }
  CScreenAreaCaptureDlg& Capture() { return capture_; }
  const ui::CCustomRectTracker& Tracker() const { return tracker_; }

  bool PreTranslateMessage(MSG& message) override;

 protected:
  bool OnInitDialog() override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PlaceTracker();
  void OnDrag(Point point);
  void OnOk();
  void Stop();
  void DrawThumbnail(const DRAWITEMSTRUCT& item);
  int RecordedEntry() const;

  MappingHost& host_;
  uint64_t tabletHandle_ = 0;
  MonitorLayout layout_;
  Rect rect_;
  Rect desktop_;
  uint32_t recordedMonitor_ = 0;
  AreaEdits edits_;
  ui::CCustomRectTracker tracker_;
  HBITMAP thumbnail_ = nullptr;
  CScreenAreaCaptureDlg capture_;
};

}  // namespace corv
