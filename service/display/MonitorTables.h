// The service's monitor tables and each tablet's screen mapping.
//
// RefreshMonitors builds a new MonitorTables from the monitor source and
// publishes it whole; readers (the processing threads, the settings server)
// hold the table they took for as long as they use it, so a pen report during
// a display change sees either the old or the new table, never a half-built
// or empty one.
#pragma once

#include <memory>

#include "service/core/TabletState.h"
#include "service/display/core/MonitorTable.h"

namespace corv {

void RefreshMonitors();
// Resolves a tablet's screen mapping from the current tables; false (nothing
// changed) before the first refresh. Storing the result is the caller's.
bool UpdateScreenMap(DeviceDescription& device, TabletSettings& settings);

// The tables last published; null before the first RefreshMonitors.
std::shared_ptr<const MonitorTables> CurrentMonitorTables();

}  // namespace corv
