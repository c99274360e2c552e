// The seam between the service and the system's displays: the virtual
// screen, the monitors and the display adapters with their current modes.
// Corvenna uses the Win32 enumeration; tests describe layouts that Xvfb
// cannot show (several monitors, negative origins, rotation, scaling).
#pragma once

#include <mutex>

#include "service/display/core/MonitorTable.h"

namespace corv {

class MonitorSource {
 public:
  virtual ~MonitorSource() = default;
  virtual void ReadLayout(MonitorLayout& layout) = 0;
};

// EnumDisplayMonitors, GetMonitorInfoW, EnumDisplayDevicesW, EnumDisplaySettingsW.
class Win32MonitorSource : public MonitorSource {
 public:
  void ReadLayout(MonitorLayout& layout) override;
};

// A layout given by a test.
class FixedMonitorSource : public MonitorSource {
 public:
  explicit FixedMonitorSource(MonitorLayout layout) : m_Layout(std::move(layout)) {}
  void ReadLayout(MonitorLayout& layout) override;
  void SetLayout(MonitorLayout layout);

 private:
  std::mutex m_Lock;
  MonitorLayout m_Layout;
};

// The source in use: the Win32 one unless a test set another.
MonitorSource& Monitors();
void SetMonitorSource(MonitorSource* source);

}  // namespace corv
