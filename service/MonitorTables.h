// The service's monitor tables and each tablet's screen mapping.
//
// RefreshMonitors builds a new MonitorTables from the monitor source and
// publishes it whole; readers (the processing threads, the settings server)
// hold the table they took for as long as they use it, so a pen report during
// a display change sees either the old or the new table, never a half-built
// or empty one.
#pragma once

#include <memory>

#include "service/core/MonitorTable.h"

namespace corv {

class CTablet;

void RefreshMonitors();
// Resolves the tablet's screen mapping from the current tables and publishes
// its settings for the report path; with save, then stores them. Called by
// the writer of the tablet's settings (tablet-list lock held).
void UpdateScreenMap(CTablet& tablet, bool save);

// The tables last published; null before the first RefreshMonitors.
std::shared_ptr<const MonitorTables> CurrentMonitorTables();

}  // namespace corv
