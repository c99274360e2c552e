// A control over a picture shows the part of its parent's background that it
// covers. The parent's background is the brush its dialog answers for itself
// (WM_CTLCOLORDLG), aligned to the parent; a parent that paints with
// WS_CLIPCHILDREN never draws under its children, so a control that wants to
// look transparent paints this first.
#pragma once

#include <windows.h>

namespace corv::ui {

// The brush the parent of child paints its background with (the system's
// dialog colour when the parent answers none). Not owned.
HBRUSH ParentBackgroundBrush(HWND child, HDC dc);

// Fills area (child's client coordinates, drawn into dc whose origin is the
// child's client origin) with the parent's background as it lies under child.
void PaintParentBackground(HWND child, HDC dc, const RECT& area);

}  // namespace corv::ui
