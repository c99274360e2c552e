// The mapping page's link to the monitor tables and the desktop: the tables
// in the form the mapping arithmetic takes, and the desktop drawn into a
// thumbnail.
#pragma once

#include <windows.h>

#include "settings/display/MonitorTables.h"
#include "settings/core/Geometry.h"
#include "settings/pages/mapping/core/MonitorLayout.h"
#include "settings/ui/Screen.h"

namespace corv {

using ui::FromRECT;
using ui::ToRECT;

// A control's rectangle in its parent's client coordinates; empty without it.
Rect ChildRect(HWND parent, int id);

MonitorLayout LayoutOf(const MonitorTables& tables);

// Stretches the desktop's source rectangle (physical pixels) into the bitmap,
// creating it at the given size when it does not exist yet.
void CaptureDesktopInto(HBITMAP& bitmap, HWND sizeFrom, const Rect& source);

}  // namespace corv
