// Resolves a tablet's screen mapping (ScreenId and its rectangle) against the
// current monitor tables.
#pragma once

#include "service/display/core/MonitorTable.h"
#include "service/core/TabletState.h"

namespace corv {

// The ScreenMap rectangle stored in the settings.
DesktopRect ScreenMapRect(const TabletSettings& settings);
void SetScreenMapRect(TabletSettings& settings, const DesktopRect& rect);

// A pen display always works on its whole surface: its work area becomes
// 0, 0, MaxX, MaxY. Other tablets keep theirs.
void UsePenDisplaySurface(const DeviceDescription& device, TabletSettings& settings);

// Resolves the settings against the tables: m_MonitorId and the ScreenMap
// rectangle, and for a pen display its work area, monitor number and monitor
// name. Runs when the settings or the monitors change (and on the factory
// values a restore request answers with), never per report.
void UpdateScreenMap(DeviceDescription& device, TabletSettings& settings, const MonitorTables& tables);

}  // namespace corv
