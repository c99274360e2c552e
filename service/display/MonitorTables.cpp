#include "service/display/MonitorTables.h"

#include <mutex>

#include "service/display/MonitorSource.h"
#include "service/display/core/ScreenMap.h"

namespace corv {

namespace {

// Guards only the pointer: taking or replacing it is a copy, never a wait on
// a rebuild.
std::mutex g_TablesLock;
std::shared_ptr<const MonitorTables> g_Tables;

}  // namespace

void RefreshMonitors() {
  MonitorLayout layout;
  Monitors().ReadLayout(layout);
  auto tables = std::make_shared<MonitorTables>();
  BuildMonitorTables(layout, *tables);
  std::shared_ptr<const MonitorTables> old;
  {
    std::lock_guard<std::mutex> lock(g_TablesLock);
    old = std::move(g_Tables);
    g_Tables = std::move(tables);
  }
  // The previous table is freed here, or by the last reader still holding it.
}

std::shared_ptr<const MonitorTables> CurrentMonitorTables() {
  std::lock_guard<std::mutex> lock(g_TablesLock);
  return g_Tables;
}

bool UpdateScreenMap(DeviceDescription& device, TabletSettings& settings) {
  std::shared_ptr<const MonitorTables> tables = CurrentMonitorTables();
  if (!tables) return false;
  UpdateScreenMap(device, settings, *tables);
  return true;
}

}  // namespace corv
