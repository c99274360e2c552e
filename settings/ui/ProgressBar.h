// A progress bar (msctls_progress32) with a 32-bit range, for lengths past
// 65535. A worker reports progress through UiThreadQueue, not by calling it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "settings/ui/Control.h"

namespace corv::ui {

class ProgressBar : public Control {
 public:
  void SetRange(int32_t minimum, int32_t maximum) {
    SendMessageW(hwnd_, PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
  }
  void SetPos(int32_t position) { SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(position), 0); }
  int32_t Pos() const { return static_cast<int32_t>(SendMessageW(hwnd_, PBM_GETPOS, 0, 0)); }
};

}  // namespace corv::ui
