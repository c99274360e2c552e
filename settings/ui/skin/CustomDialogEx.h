// Skinned dialog page: scales itself from its design size to the screen,
// re-places its children in proportion and paints a PNG background.
#pragma once

#include <windows.h>

#include <cstdint>

#include "settings/ui/Dialog.h"
#include "settings/ui/GdiObject.h"

namespace corv::ui {

class CCustomDialogEx : public Dialog {
 public:
  CCustomDialogEx(UINT templateId, uint32_t backgroundId = 0)
      : Dialog(templateId), backgroundId_(backgroundId) {}

  // Takes the current client size as reference, moves the page to (0, 0) of
  // its parent at the design size scaled to the screen, re-places the
  // children and asks for the background (built when first painted).
  void ScaleToScreen();
  void ScaleChildren();
  // Renders the background picture at the page's scaled size into the
  // pattern brush; false when there is no picture to show.
  bool BuildBackground();
  // Another background picture: made meanwhile on the picture thread
  // (PictureCache.h) and taken at the page's next paint.
  void ChangeBackground(uint32_t backgroundId);
  // Has that thread make a background picture at the page's size, ahead of
  // the page showing it.
  void MakeBackgroundAhead(uint32_t backgroundId) const;

  // The background brush, built first when it is due: a page that is never
  // shown never renders its picture.
  HBRUSH PatternBrush();
  uint32_t BackgroundId() const { return backgroundId_; }

 protected:
  bool OnInitDialog() override;
  HBRUSH OnCtlColor(HDC dc, HWND control, UINT message) override;
  // Erasing paints the picture, lined up with the page on whatever device
  // asks for it.
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  bool RenderBackground();

  OwnedBrush patternBrush_;
  bool backgroundDue_ = false;
  uint32_t backgroundId_ = 0;
  int32_t referenceWidth_ = 0;
  int32_t referenceHeight_ = 0;
  uint32_t designWidth_ = 600;
  uint32_t designHeight_ = 534;
};

}  // namespace corv::ui
