/*
 * Fills the logical and physical monitor tables from a MonitorSource and looks monitors up by id.
 * EnumerateMonitors writes the logical rectangles first, then the display device pass fills the
 * physical entries, copies their ids to the logical entries of the same index and sets the final
 * MonitorCount. The lookups read the physical table up to that count, so an enumeration must come
 * first.
 */
#include "settings/display/MonitorTables.h"

#include <algorithm>

#include "settings/core/MonitorHardwareId.h"
#include "shared/core/MonitorChoice.h"
#include "shared/core/MonitorId.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {

// Capacity of the fixed DeviceID array in UTF-16 units, not the length of the string in it.
constexpr size_t kDeviceIdUnits = sizeof(DISPLAY_DEVICEW::DeviceID) / sizeof(wchar_t);

}  // namespace

void MonitorTables::EnumerateMonitors(MonitorSource& source) {
  LogicalMonitorTable[0].Rect = source.VirtualScreen();
  // This count is provisional: EnumerateDisplayDevices replaces it with the number of adapters
  // that have a current mode.
  MonitorCount = 0;
  // The limit leaves out entry 0, so the pre-increment below reaches index 9 at most.
  for (const RECT& rect : source.MonitorRects(kMonitorTableSize - 1)) {
    ++MonitorCount;
    LogicalMonitorTable[MonitorCount].Rect = rect;
  }
  EnumerateDisplayDevices(source);
}

void MonitorTables::EnumerateDisplayDevices(MonitorSource& source) {
  int a = 1;
  RECT bounds{0, 0, 0, 0};
  DISPLAY_DEVICEW adapter{};
  // The adapter index i and the table index a advance separately: if the second of three adapters
  // is detached, the first and third fill entries 1 and 2 without a gap.
  for (DWORD i = 0; a < kMonitorTableSize && source.Adapter(i, adapter); ++i) {
    DEVMODEW mode{};
    if (!source.CurrentMode(adapter.DeviceName, mode)) continue;  // detached adapter
    MonitorEntry& physical = PhysicalMonitorTable[a];
    physical.Rect = RECT{mode.dmPosition.x, mode.dmPosition.y,
                         mode.dmPosition.x + static_cast<LONG>(mode.dmPelsWidth),
                         mode.dmPosition.y + static_cast<LONG>(mode.dmPelsHeight)};
    // The box starts as an empty rectangle at the origin, so it grows from there: monitors
    // (0,0)-(1920,1080) and (-1280,0)-(0,1024) give (-1280,0)-(1920,1080).
    bounds.left = std::min(bounds.left, physical.Rect.left);
    bounds.top = std::min(bounds.top, physical.Rect.top);
    bounds.right = std::max(bounds.right, physical.Rect.right);
    bounds.bottom = std::max(bounds.bottom, physical.Rect.bottom);

    DISPLAY_DEVICEW monitor{};
    const char16_t* deviceId = u"";
    size_t deviceIdUnits = 0;
    if (source.FirstMonitor(adapter.DeviceName, monitor)) {
      deviceId = Utf16(monitor.DeviceID);
      deviceIdUnits = kDeviceIdUnits;
    }
    physical.HardwareId = ToWide(MonitorHardwareId(deviceId, deviceIdUnits));
    physical.MonitorId = ComputeMonitorId(deviceId, deviceIdUnits);
    physical.DisplayMode = mode;
    physical.AdapterName = adapter.DeviceName;
    LogicalMonitorTable[a].HardwareId = physical.HardwareId;
    LogicalMonitorTable[a].MonitorId = physical.MonitorId;
    ++a;
  }
  MonitorCount = a - 1;
  PhysicalMonitorTable[0].Rect = bounds;
  PhysicalMonitorTable[0].MonitorId = 0;
}

int MonitorTables::FindPhysicalMonitor(uint32_t monitorId) const {
  // Monitors without a hardware id have id 0, which names none of them.
  if (monitorId == 0) return 0;
  // The second callback, which rejects every index, means that no rectangle is preferred among
  // equal ids.
  return FindMappedMonitor(MonitorCount, monitorId, [this](int i) { return PhysicalMonitorTable[i].MonitorId; },
                           [](int) { return false; });
}

int MonitorTables::FindPhysicalMonitor(uint32_t monitorId, const RECT& stored) const {
  if (monitorId == 0) return 0;
  return FindMappedMonitor(MonitorCount, monitorId, [this](int i) { return PhysicalMonitorTable[i].MonitorId; },
                           [&](int i) { return EqualRect(&PhysicalMonitorTable[i].Rect, &stored) != FALSE; });
}

}  // namespace corv
