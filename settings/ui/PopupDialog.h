// A small modal popup without a title bar: dragged by any point of its
// surface, its buttons and edits reported through OnCommand.
#pragma once

#include <windows.h>

#include "settings/ui/CaptionDrag.h"
#include "settings/ui/Dialog.h"

namespace corv::ui {

class PopupDialog : public Dialog {
 public:
  using Dialog::Dialog;

 protected:
  // WM_COMMAND: the control id and the notification code.
  virtual void OnCommand(int id, int code) = 0;

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
      case WM_NCHITTEST:
        return HitTestDraggingClientArea(hwnd_, lParam);
      default:
        return DefaultHandling(message, wParam, lParam);
    }
  }
};

}  // namespace corv::ui
