// A slider (msctls_trackbar32): range, ticks and position; every move the
// user makes, dragging included, reaches onPosChanged with the position.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "settings/ui/Control.h"

namespace corv::ui {

class Trackbar : public Control {
 public:
  std::function<void(int position)> onPosChanged;

  void SetRange(int minimum, int maximum) {
    SendMessageW(hwnd_, TBM_SETRANGEMIN, FALSE, minimum);
    SendMessageW(hwnd_, TBM_SETRANGEMAX, TRUE, maximum);
  }
  void SetTickFrequency(int every) { SendMessageW(hwnd_, TBM_SETTICFREQ, static_cast<WPARAM>(every), 0); }
  // Moves the thumb without calling onPosChanged.
  void SetPos(int position) { SendMessageW(hwnd_, TBM_SETPOS, TRUE, position); }
  int Pos() const { return static_cast<int>(SendMessageW(hwnd_, TBM_GETPOS, 0, 0)); }

 protected:
  bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace corv::ui
