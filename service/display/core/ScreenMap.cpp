#include "service/display/core/ScreenMap.h"

#include <algorithm>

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
    for (int i = 1; i <= count; ++i) {
      const MonitorRecord& r = tables.Second.Records[i];
      if (HasAlternateMonitorId(device) && r.MonitorId == kAlternateMonitorId &&
          device.TabletMonitorNumber == kAlternateMonitorNumber) {
        device.TabletMonitorNumber = kAlternateMonitorId;
      }
      if (r.MonitorId == device.TabletMonitorNumber) {
        size_t n = 0;
        for (; n + 1 < std::size(device.MonitorName) && n < kDisplayNameUnits && r.Name[n] != u'\0'; ++n)
          device.MonitorName[n] = r.Name[n];
        std::fill(device.MonitorName + n, std::end(device.MonitorName), u'\0');
        break;
      }
    }
    if (settings.m_MonitorId == SCREEN_MAP_ALL || settings.m_MonitorId == SCREEN_MAP_PART)
      settings.m_MonitorId = device.TabletMonitorNumber;
  }

  if (settings.m_MonitorId == SCREEN_MAP_PART) return;  // the stored rectangle stays
  if (settings.m_MonitorId == SCREEN_MAP_ALL && !device.IsPenDisplay) {
    SetScreenMapRect(settings, tables.First.Records[0].Rect);
    return;
  }
  for (int k = 1; k <= count; ++k) {
    if (tables.First.Records[k].MonitorId == settings.m_MonitorId) {
      SetScreenMapRect(settings, tables.Second.Records[k].Rect);
      return;
    }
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
