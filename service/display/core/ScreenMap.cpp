#include "service/display/core/ScreenMap.h"

#include <algorithm>

#include "shared/core/MonitorChoice.h"

namespace corv {

namespace {

// Pen displays whose own monitor may report either of two identifiers.
constexpr struct {
  uint16_t VendorId;
  uint16_t ProductId;
} kAlternateMonitorIdModels[] = {{0x6A3B, 0x004D}, {0x6A1D, 0x1001}};

bool HasAlternateMonitorId(const DeviceDescription& d) {
  for (const auto& model : kAlternateMonitorIdModels) {
    if (model.VendorId == d.VendorId && model.ProductId == d.ProductId) return true;
  }
  return false;
}
constexpr uint32_t kAlternateMonitorId = 431;
constexpr uint32_t kAlternateMonitorNumber = 473;

}  // namespace

DesktopRect ScreenMapRect(const TabletSettings& s) {
  return {s.m_MonitorLeft, s.m_MonitorTop, s.m_MonitorRight, s.m_MonitorBottom};
}

void SetScreenMapRect(TabletSettings& s, const DesktopRect& r) {
  s.m_MonitorLeft = r.Left;
  s.m_MonitorTop = r.Top;
  s.m_MonitorRight = r.Right;
  s.m_MonitorBottom = r.Bottom;
}

int MappedMonitorRecord(const MonitorTables& tables, const MonitorTable& ids, uint32_t id,
                        const TabletSettings& settings) {
  const int count = std::clamp(tables.MonitorCount, 0, kMaxMonitors);
  const DesktopRect stored = ScreenMapRect(settings);
  // The resolved rectangle is the display mode's (second table); the switch
  // to the first monitor and a hand-edited file may hold the monitor's own.
  return FindMappedMonitor(
      count, id, [&](int i) { return ids.Records[i].MonitorId; },
      [&](int i) { return tables.Second.Records[i].Rect == stored || tables.First.Records[i].Rect == stored; });
}

void MapOntoMonitor(TabletSettings& settings, uint32_t monitorId, const DesktopRect& rect) {
  settings.m_MonitorId = monitorId;
  SetScreenMapRect(settings, rect);
}

void UsePenDisplaySurface(const DeviceDescription& device, TabletSettings& settings) {
  if (!device.IsPenDisplay) return;
  settings.WorkLeft = 0;
  settings.WorkTop = 0;
  settings.WorkRight = device.MaxX;
  settings.WorkBottom = device.MaxY;
}

void UpdateScreenMap(DeviceDescription& device, TabletSettings& settings, const MonitorTables& tables) {
  const int count = std::clamp(tables.MonitorCount, 0, kMaxMonitors);
  UsePenDisplaySurface(device, settings);
  if (device.IsPenDisplay) {
    int own = 0;  // the first monitor that carries the pen display's number
    for (int i = 1; i <= count && own == 0; ++i) {
      const MonitorRecord& r = tables.Second.Records[i];
      if (HasAlternateMonitorId(device) && r.MonitorId == kAlternateMonitorId &&
          device.TabletMonitorNumber == kAlternateMonitorNumber) {
        device.TabletMonitorNumber = kAlternateMonitorId;
      }
      if (r.MonitorId == device.TabletMonitorNumber) own = i;
    }
    if (settings.m_MonitorId == SCREEN_MAP_ALL || settings.m_MonitorId == SCREEN_MAP_PART)
      settings.m_MonitorId = device.TabletMonitorNumber;
    // Mapped onto a monitor of its own model, the pen display is the one
    // mapped onto: its name (and so its calibration) follows that choice.
    if (own != 0 && settings.m_MonitorId == device.TabletMonitorNumber)
      own = MappedMonitorRecord(tables, tables.Second, device.TabletMonitorNumber, settings);
    if (own != 0) {
      const MonitorRecord& r = tables.Second.Records[own];
      size_t n = 0;
      for (; n + 1 < std::size(device.MonitorName) && n < kDisplayNameUnits && r.Name[n] != u'\0'; ++n)
        device.MonitorName[n] = r.Name[n];
      std::fill(device.MonitorName + n, std::end(device.MonitorName), u'\0');
    }
  }

  if (settings.m_MonitorId == SCREEN_MAP_PART) return;  // the stored rectangle stays
  if (settings.m_MonitorId == SCREEN_MAP_ALL && !device.IsPenDisplay) {
    SetScreenMapRect(settings, tables.First.Records[0].Rect);
    return;
  }
  if (const int k = MappedMonitorRecord(tables, tables.First, settings.m_MonitorId, settings); k != 0) {
    SetScreenMapRect(settings, tables.Second.Records[k].Rect);
    return;
  }
  // The chosen monitor is gone.
  if (device.IsPenDisplay) {
    settings.m_MonitorId = tables.First.Records[1].MonitorId;
    SetScreenMapRect(settings, tables.First.Records[1].Rect);
  } else {
    settings.m_MonitorId = SCREEN_MAP_ALL;
    SetScreenMapRect(settings, tables.First.Records[0].Rect);
  }
}

}  // namespace corv
