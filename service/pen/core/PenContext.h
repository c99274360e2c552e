// What the report path works on: one tablet's description, settings, pen
// state and foreground application code, and the process-wide facts it reads
// for one report (monitor tables, fine mode, the virtual digitizer).
#pragma once

#include <cstdint>

#include "service/display/core/DesktopRect.h"
#include "service/display/core/MonitorTable.h"
#include "service/pen/core/PenState.h"
#include "service/device/core/TabletState.h"

namespace corv {

struct PenContext {
  DeviceDescription& Device;
  TabletSettings& Settings;
  PenState& Pen;
  int32_t& ApplicationCode;
};

struct FineModeState {
  bool On = false;
  DesktopRect Rect;         // the fine-mode rectangle, desktop pixels
  DesktopRect MonitorRect;  // the monitor it lies on, second-table coordinates
};

struct PenEnvironment {
  const MonitorTables* Monitors = nullptr;  // null until the tables were first built
  FineModeState FineMode;
  bool HasVirtualDigitizer = false;
  bool ServiceIsAdmin = false;
};

// Tablets of this vendor are read over WinUSB and use their own status codes.
inline constexpr uint16_t kWinUsbVendorId = 0x6A3B;
inline bool IsWinUsbTablet(const DeviceDescription& d) { return d.VendorId == kWinUsbVendorId; }

}  // namespace corv
