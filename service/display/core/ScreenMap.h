// Resolves a tablet's screen mapping (ScreenId and its rectangle) against the
// current monitor tables.
#pragma once

#include "service/display/core/MonitorTable.h"
#include "service/device/core/TabletState.h"

namespace corv {

// The ScreenMap rectangle stored in the settings.
DesktopRect ScreenMapRect(const TabletSettings& settings);
void SetScreenMapRect(TabletSettings& settings, const DesktopRect& rect);

// Updates m_MonitorId and the ScreenMap rectangle (and for a pen display its
// work area, monitor number and monitor name) from the tables.
void UpdateScreenMap(DeviceDescription& device, TabletSettings& settings, const MonitorTables& tables);

}  // namespace corv
