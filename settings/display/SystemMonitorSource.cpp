/*
 * Answers the MonitorSource questions with Win32 display calls. Each call queries Windows afresh
 * and keeps no state, and the output structures are cleared and given their size before Windows
 * fills them.
 */
#include "settings/display/MonitorSource.h"

namespace corv {

namespace {

struct MonitorRectCollector {
  std::vector<RECT> rects;
  size_t limit;
};

BOOL CALLBACK MonitorEnumProc(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
  auto* collector = reinterpret_cast<MonitorRectCollector*>(context);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // Monitors past the limit, or whose information cannot be read, are skipped while the
  // enumeration goes on.
  if (collector->rects.size() < collector->limit && GetMonitorInfoW(monitor, &info)) {
    collector->rects.push_back(info.rcMonitor);
  }
  return TRUE;
}

}  // namespace

RECT SystemMonitorSource::VirtualScreen() {
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  // Width and height become right and bottom edges: x = -1280 with a width of 3200 gives a right
  // edge of 1920.
  return RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::vector<RECT> SystemMonitorSource::MonitorRects(size_t limit) {
  MonitorRectCollector collector{{}, limit};
  // The enumeration runs its callback before it returns, so a collector on the stack lives long
  // enough.
  EnumDisplayMonitors(nullptr, nullptr, MonitorEnumProc, reinterpret_cast<LPARAM>(&collector));
  return collector.rects;
}

bool SystemMonitorSource::Adapter(DWORD index, DISPLAY_DEVICEW& adapter) {
  // Clearing drops what an earlier adapter left, as callers may reuse one structure; Windows needs
  // cb set before the call.
  adapter = DISPLAY_DEVICEW{};
  adapter.cb = sizeof adapter;
  return EnumDisplayDevicesW(nullptr, index, &adapter, 0) != FALSE;
}

bool SystemMonitorSource::CurrentMode(const wchar_t* adapterName, DEVMODEW& mode) {
  mode = DEVMODEW{};
  mode.dmSize = sizeof mode;
  return EnumDisplaySettingsW(adapterName, ENUM_CURRENT_SETTINGS, &mode) != FALSE;
}

bool SystemMonitorSource::FirstMonitor(const wchar_t* adapterName, DISPLAY_DEVICEW& monitor) {
  monitor = DISPLAY_DEVICEW{};
  monitor.cb = sizeof monitor;
  // With an adapter name, the same function that lists adapters lists that adapter's monitors, and
  // index 0 asks for the first.
  return EnumDisplayDevicesW(adapterName, 0, &monitor, 0) != FALSE;
}

}  // namespace corv
