// The fine-mode overlay: dims the monitor under the cursor while fine mode is
// on and leaves the fine-mode rectangle clear. A dark window at alpha 90
// whose white control (1085) is the colour key, so that rectangle shows the
// desktop untouched. It never takes the keyboard focus from the drawing
// program.
#pragma once

#include <windows.h>

#include "settings/ui/Dialog.h"
#include "settings/ui/GdiObject.h"
#include "shared/core/SettingsLink.h"

namespace corv {

class CFineModeDialog : public ui::Dialog {
 public:
  static constexpr int kClearRect = 1085;

  CFineModeDialog();

  // Shows the overlay over the monitor rectangle with the fine rectangle
  // clear; false (overlay hidden) for an empty monitor rectangle.
  bool ShowOver(const wire::FineModeRects& rects);
  void HideOverlay();

  bool PreTranslateMessage(MSG& message) override;

 protected:
  bool OnInitDialog() override;
  HBRUSH OnCtlColor(HDC dc, HWND control, UINT message) override;

 private:
  ui::OwnedBrush overlayBrush_;
};

}  // namespace corv
