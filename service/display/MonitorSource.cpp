/*
 * Reads the desktop layout from Win32 and lets another source take its place. The Win32 reader
 * takes the virtual screen and primary size, then the monitors' rectangles through a callback,
 * then the adapters with their modes and monitor ids. Rectangles and modes are both kept because
 * they can differ when the system scales coordinates for the process.
 */
#include "service/display/MonitorSource.h"

#include <windows.h>

#include <atomic>

namespace corv {

namespace {

// More monitors than the tables hold are read but not kept; this only bounds
// the work if the system reports something absurd.
constexpr size_t kMaxReadMonitors = 32;
constexpr DWORD kMaxReadAdapters = 64;

std::atomic<MonitorSource*> g_Source{nullptr};

DisplayMode ToDisplayMode(const DEVMODEW& mode) {
  DisplayMode m;
  m.X = mode.dmPosition.x;
  m.Y = mode.dmPosition.y;
  m.Width = mode.dmPelsWidth;
  m.Height = mode.dmPelsHeight;
  m.Orientation = mode.dmDisplayOrientation;
  return m;
}

bool CurrentMode(const wchar_t* device, DEVMODEW& mode) {
  ZeroMemory(&mode, sizeof mode);
  // The system reads dmSize to learn which structure it was given, so it is set after the clearing
  // and before the call.
  mode.dmSize = sizeof mode;
  return EnumDisplaySettingsW(device, ENUM_CURRENT_SETTINGS, &mode) != FALSE;
}

BOOL CALLBACK AddMonitorRect(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto& monitors = *reinterpret_cast<std::vector<LayoutMonitor>*>(data);
  // FALSE ends the whole enumeration, while the TRUE below passes over one unreadable monitor and
  // goes on.
  if (monitors.size() >= kMaxReadMonitors) return FALSE;
  MONITORINFOEXW info = {};
  // The size tells GetMonitorInfoW that this is the extended structure, the one with room for
  // szDevice.
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  LayoutMonitor m;
  m.Rect = {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
  CopyDisplayName(m.DeviceName, reinterpret_cast<const char16_t*>(info.szDevice));
  DEVMODEW mode;
  if (CurrentMode(info.szDevice, mode)) {
    m.HasMode = true;
    m.Mode = ToDisplayMode(mode);
  }
  monitors.push_back(m);
  return TRUE;
}

}  // namespace

void Win32MonitorSource::ReadLayout(MonitorLayout& layout) {
  // The callback appends, so a reused layout would otherwise keep its earlier monitors.
  layout = MonitorLayout{};
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  // Turns sizes into exclusive edges: an origin of -1920 with a width of 3840 gives a right edge
  // of 1920.
  layout.VirtualScreen = {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  layout.PrimaryWidth = GetSystemMetrics(SM_CXSCREEN);
  layout.PrimaryHeight = GetSystemMetrics(SM_CYSCREEN);
  EnumDisplayMonitors(nullptr, nullptr, AddMonitorRect, reinterpret_cast<LPARAM>(&layout.Monitors));

  for (DWORD i = 0; i < kMaxReadAdapters; ++i) {
    DISPLAY_DEVICEW adapter = {};
    adapter.cb = sizeof adapter;
    if (!EnumDisplayDevicesW(nullptr, i, &adapter, 0)) break;
    LayoutAdapter a;
    CopyDisplayName(a.DeviceName, reinterpret_cast<const char16_t*>(adapter.DeviceName));
    DEVMODEW mode;
    // An adapter without a current mode is still listed, with HasMode left as it was;
    // BuildMonitorTables passes over those.
    if (CurrentMode(adapter.DeviceName, mode)) {
      a.HasMode = true;
      a.Mode = ToDisplayMode(mode);
    }
    DISPLAY_DEVICEW monitor = {};
    monitor.cb = sizeof monitor;
    // Index 0 asks for the adapter's first monitor only.
    if (EnumDisplayDevicesW(adapter.DeviceName, 0, &monitor, 0)) {
      static_assert(sizeof a.MonitorDeviceId == sizeof monitor.DeviceID);
      memcpy(a.MonitorDeviceId, monitor.DeviceID, sizeof a.MonitorDeviceId);
      a.MonitorDeviceId[std::size(a.MonitorDeviceId) - 1] = u'\0';
    }
    layout.Adapters.push_back(a);
  }
}

void FixedMonitorSource::ReadLayout(MonitorLayout& layout) {
  std::lock_guard<std::mutex> lock(m_Lock);
  layout = m_Layout;
}

void FixedMonitorSource::SetLayout(MonitorLayout layout) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Layout = std::move(layout);
}

MonitorSource& Monitors() {
  static Win32MonitorSource system;
  MonitorSource* source = g_Source.load();
  return source != nullptr ? *source : system;
}

// The pointer is not owned: the source has to outlive its use, and null brings back the Win32 one.
void SetMonitorSource(MonitorSource* source) { g_Source = source; }

}  // namespace corv
