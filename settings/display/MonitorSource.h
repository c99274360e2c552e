// Where the settings application learns the monitors: the virtual screen,
// the monitor rectangles and the display adapters with their current modes.
// Tests give it scripted layouts (several monitors, negative origins).
#pragma once

#include <windows.h>

#include <vector>

namespace corv {

class MonitorSource {
 public:
  virtual ~MonitorSource() = default;
  // The virtual screen: x, y, width and height from the system metrics.
  virtual RECT VirtualScreen() = 0;
  // The monitor rectangles in the order of the monitor enumeration, at most
  // `limit` of them.
  virtual std::vector<RECT> MonitorRects(size_t limit) = 0;
  // Display adapter `index` in the order of the device enumeration; false
  // past the last one.
  virtual bool Adapter(DWORD index, DISPLAY_DEVICEW& adapter) = 0;
  // The adapter's current display mode; false for an adapter without one.
  virtual bool CurrentMode(const wchar_t* adapterName, DEVMODEW& mode) = 0;
  // The first monitor of the adapter; false when it has none.
  virtual bool FirstMonitor(const wchar_t* adapterName, DISPLAY_DEVICEW& monitor) = 0;
};

// The monitors Windows reports.
class SystemMonitorSource : public MonitorSource {
 public:
  RECT VirtualScreen() override;
  std::vector<RECT> MonitorRects(size_t limit) override;
  bool Adapter(DWORD index, DISPLAY_DEVICEW& adapter) override;
  bool CurrentMode(const wchar_t* adapterName, DEVMODEW& mode) override;
  bool FirstMonitor(const wchar_t* adapterName, DISPLAY_DEVICEW& monitor) override;
};

}  // namespace corv
