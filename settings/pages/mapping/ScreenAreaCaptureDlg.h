// The capture overlay of the part-of-screen dialog: a dimmed window over the
// desktop on which the user clicks the top-left and then the bottom-right
// corner of the area, each with its own corner cursor. While it is shown the
// cursor is held on the desktop; the hold ends whenever the window is
// hidden, deactivated or destroyed.
#pragma once

#include <windows.h>

#include <functional>

#include "settings/core/Geometry.h"
#include "settings/ui/Dialog.h"
#include "settings/ui/GdiObject.h"

namespace corv {

class CScreenAreaCaptureDlg : public ui::Dialog {
 public:
  CScreenAreaCaptureDlg();
  ~CScreenAreaCaptureDlg() override;

  // Receives the captured rectangle in screen coordinates.
  std::function<void(const Rect&)> onCaptured;

  // Shows the overlay; over the given monitor rectangle first when there is
  // one.
  void Begin(const Rect* monitor);
  bool HaveFirst() const { return haveFirst_; }
  bool CursorHeld() const { return cursorHeld_; }

  bool PreTranslateMessage(MSG& message) override;

 protected:
  bool OnInitDialog() override;
  HBRUSH OnCtlColor(HDC dc, HWND control, UINT message) override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void HoldCursor();
  void ReleaseCursor();
  void Click(POINT screenPoint);
  void Finish();

  ui::OwnedBrush black_;
  HCURSOR firstCorner_ = nullptr;
  HCURSOR secondCorner_ = nullptr;
  bool haveFirst_ = false;
  bool cursorHeld_ = false;
  POINT first_{};
};

}  // namespace corv
