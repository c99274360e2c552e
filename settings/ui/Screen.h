// The primary screen as the design-space scaling reads it, at the moment of
// layout.
#pragma once

#include <windows.h>

#include "settings/core/DesignScale.h"

namespace corv::ui {

inline ScreenSize PrimaryScreenSize() {
  return ScreenSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

inline RECT ToRECT(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
inline Rect FromRECT(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

// A child's window rectangle in its parent's client coordinates.
inline Rect ChildRectInParent(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return FromRECT(r);
}

}  // namespace corv::ui
