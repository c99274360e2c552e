// The settings application's two pictures of the monitors. The logical
// table holds the monitor rectangles as the monitor enumeration reports them
// (entry 0 the virtual screen); the physical table holds, per display
// adapter with current settings, the position and size of its display mode
// with a copy of that mode (entry 0 their bounding box). Entries of the same
// index describe the same monitor and carry the MonitorId that the service
// stores in ScreenId and TabletMonitorNumber.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "settings/display/MonitorSource.h"

namespace corv {

struct MonitorEntry {
  RECT Rect{};
  uint32_t MonitorId = 0;
  std::wstring HardwareId;
  DEVMODEW DisplayMode{};  // physical table only
  std::wstring AdapterName;  // physical table only: the display adapter's device name
};

// Entry 0 and at most nine monitors.
inline constexpr int kMonitorTableSize = 10;

class MonitorTables {
 public:
  // Rebuilds both tables and MonitorCount.
  void EnumerateMonitors(MonitorSource& source);

  // The index 1 .. MonitorCount of the first physical entry with this id; 0
  // when no monitor has it (never a match for id 0).
  int FindPhysicalMonitor(uint32_t monitorId) const;
  // The same, but of several monitors of one model (one id) the one whose
  // physical rectangle is `stored`, the rectangle kept with the mapping.
  int FindPhysicalMonitor(uint32_t monitorId, const RECT& stored) const;

  int MonitorCount = 0;
  MonitorEntry LogicalMonitorTable[kMonitorTableSize];
  MonitorEntry PhysicalMonitorTable[kMonitorTableSize];

 private:
  void EnumerateDisplayDevices(MonitorSource& source);
};

}  // namespace corv
