// Windows without a title bar that the user drags by any point of their
// surface answer a client-area hit as a caption hit.
#pragma once

#include <windows.h>

namespace corv::ui {

inline LRESULT HitClientAsCaption(HWND window, WPARAM wParam, LPARAM lParam) {
  const LRESULT hit = DefWindowProcW(window, WM_NCHITTEST, wParam, lParam);
  return hit == HTCLIENT ? HTCAPTION : hit;
}

}  // namespace corv::ui
