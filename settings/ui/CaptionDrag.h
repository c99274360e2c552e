// Captionless windows that the user drags by any free point of their client
// area: the answer to WM_NCHITTEST turns a client-area hit into a caption
// hit, so the system moves the window.
#pragma once

#include <windows.h>

#include <functional>

namespace corv::ui {

// The default hit-test answer for the screen point in lParam, with HTCLIENT
// answered as HTCAPTION unless keepClient (given the point in client
// coordinates) says the point belongs to a control that handles the mouse
// itself.
LRESULT HitTestDraggingClientArea(HWND hwnd, LPARAM lParam,
                                  const std::function<bool(POINT)>& keepClient = {});

}  // namespace corv::ui
