// Resolves a tablet's screen mapping (ScreenId and its rectangle) against the
// current monitor tables.
#pragma once

#include "service/display/core/MonitorTable.h"
#include "service/core/TabletState.h"

namespace corv {

// The ScreenMap rectangle stored in the settings.
DesktopRect ScreenMapRect(const TabletSettings& settings);
void SetScreenMapRect(TabletSettings& settings, const DesktopRect& rect);

// The record 1 .. MonitorCount that a mapping onto monitor `id` means, by the
// ids of `ids` (one of the two tables): of several monitors with the id (two
// of one model), the one whose rectangle in either table is the stored
// ScreenMap rectangle, else the first; 0 when no monitor carries the id.
int MappedMonitorRecord(const MonitorTables& tables, const MonitorTable& ids, uint32_t id,
                        const TabletSettings& settings);

// Maps the tablet onto one monitor: its id and its rectangle, which tells it
// from another monitor of its model (the monitor switch).
void MapOntoMonitor(TabletSettings& settings, uint32_t monitorId, const DesktopRect& rect);

// A pen display always works on its whole surface: its work area becomes
// 0, 0, MaxX, MaxY. Other tablets keep theirs.
void UsePenDisplaySurface(const DeviceDescription& device, TabletSettings& settings);

// Resolves the settings against the tables: m_MonitorId and the ScreenMap
// rectangle, and for a pen display its work area, monitor number and monitor
// name. Runs when the settings or the monitors change (and on the factory
// values a restore request answers with), never per report.
void UpdateScreenMap(DeviceDescription& device, TabletSettings& settings, const MonitorTables& tables);

}  // namespace corv
