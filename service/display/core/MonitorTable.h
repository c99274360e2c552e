// The service's two monitor tables. Record 0 stands for the whole desktop,
// records 1 to MonitorCount for the monitors:
//  - the first table holds the monitor rectangles in the order of the monitor
//    enumeration (record 0 the virtual screen);
//  - the second holds the rectangles of the adapters' current display modes in
//    the order of the display-device enumeration (record 0 their bounding box
//    together with the point 0, 0).
// Record i of both tables describes the same monitor. A MonitorTables object
// is built whole from a MonitorLayout and never changed afterwards, so the
// report path can read a published one while a new one is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "service/display/core/DesktopRect.h"

namespace corv {

inline constexpr int kMonitorRecords = 10;  // record 0 and at most 9 monitors
inline constexpr int kMaxMonitors = kMonitorRecords - 1;
inline constexpr size_t kDisplayNameUnits = 32;

// The parts of an adapter's current display settings that the mapping uses.
struct DisplayMode {
  int32_t X = 0;
  int32_t Y = 0;
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t Orientation = 0;  // 0, 1 (90 degrees), 2 (180), 3 (270)
};

struct MonitorRecord {
  DesktopRect Rect;
  uint32_t MonitorId = 0;
  char16_t Name[kDisplayNameUnits] = {};  // device name of the display adapter
  DisplayMode Mode;                       // second table only
  double Scale = 1.0;
};

struct MonitorTable {
  MonitorRecord Records[kMonitorRecords];
};

struct MonitorTables {
  MonitorTable First;
  MonitorTable Second;
  int MonitorCount = 0;
  int32_t PrimaryWidth = 0;  // the primary screen, for absolute mouse coordinates
  int32_t PrimaryHeight = 0;
};

// What the monitor source reports of the system's displays.
struct LayoutMonitor {
  DesktopRect Rect;
  bool HasMode = false;  // the current mode of DeviceName could be read
  DisplayMode Mode;
  char16_t DeviceName[kDisplayNameUnits] = {};
};

struct LayoutAdapter {
  char16_t DeviceName[kDisplayNameUnits] = {};
  bool HasMode = false;  // adapters without current settings are skipped
  DisplayMode Mode;
  char16_t MonitorDeviceId[128] = {};  // device id text of its first monitor
};

struct MonitorLayout {
  DesktopRect VirtualScreen;
  int32_t PrimaryWidth = 0;
  int32_t PrimaryHeight = 0;
  std::vector<LayoutMonitor> Monitors;  // monitor enumeration order
  std::vector<LayoutAdapter> Adapters;  // display-device enumeration order
};

void BuildMonitorTables(const MonitorLayout& layout, MonitorTables& tables);

// Copies a NUL-terminated text into a fixed field, cutting it to fit.
void CopyDisplayName(char16_t (&to)[kDisplayNameUnits], const char16_t* from);

}  // namespace corv
