// The part-of-tablet dialog: the user chooses the part of the tablet that is
// used, in tablet units, by dragging a tracker over the tablet's picture, by
// tapping two corners with the pen (the service records the taps), or by
// typing its edges. OK stores the area in the mirror of the tablet the
// dialog was set up for.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "settings/core/Geometry.h"
#include "settings/pages/mapping/AreaSettingDlg.h"
#include "settings/pages/mapping/MappingHost.h"
#include "settings/pages/mapping/core/WorkAreaCapture.h"

namespace Gdiplus {
class Bitmap;
}

namespace corv {

class CWorkAreaSettingDlg : public CAreaSettingDlg {
 public:
  explicit CWorkAreaSettingDlg(MappingHost& host);
  ~CWorkAreaSettingDlg() override;

  // Before every modal run: the tablet, its area and its picture.
  void Setup(uint64_t tabletHandle);

  // The service took a capture point. Ignored unless a capture of this
  // dialog runs for a tablet that is still listed.
  void OnCapturePointTaken();

  const Rect& Area() const { return area_; }
  const WorkAreaCapture& CaptureState() const { return capture_; }
  uint64_t TabletHandle() const { return tabletHandle_; }

  bool PreTranslateMessage(MSG& message) override;

 protected:
  bool OnInitDialog() override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  Rect Space() const override;
  int32_t HoldEdge(AreaEdge edge, int32_t value) const override;
  void DrawPicture(HDC dc, const RECT& area) override;

 private:
  void SetStatus(CaptureStatusLine line);
  void EndCapture();
  void Finish(INT_PTR result);

  MappingHost& host_;
  uint64_t tabletHandle_ = 0;
  uint32_t maxX_ = 0;
  uint32_t maxY_ = 0;
  uint16_t vendorId_ = 0;
  uint16_t productId_ = 0;
  bool leftHanded_ = false;
  WorkAreaCapture capture_;
  std::unique_ptr<Gdiplus::Bitmap> picture_;
};

}  // namespace corv
