// What the report path works on: one tablet's description, settings, pen
// state and foreground application code, and the process-wide facts it reads
// for one report (monitor tables, fine mode, the virtual digitizer). The
// description and settings are a published snapshot: the report path only
// reads them.
#pragma once

#include <cstdint>
#include <memory>

#include "service/display/core/DesktopRect.h"
#include "service/display/core/MonitorTable.h"
#include "service/pen/core/PenState.h"
#include "service/core/TabletState.h"

namespace corv {

struct PenContext {
  const DeviceDescription& Device;
  const TabletSettings& Settings;  // screen map resolved
  PenState& Pen;
  int32_t& ApplicationCode;
  // Profile 0's lower pen button is a right click (read for the Wintab status).
  bool LowerButtonRightClick = false;
};

struct FineModeState {
  bool On = false;
  DesktopRect Rect;         // the fine-mode rectangle, desktop pixels
  DesktopRect MonitorRect;  // the monitor it lies on, second-table coordinates
};

// What a mapped point's outputs are computed from when the tablet maps to
// part of the desktop (a monitor, a rectangle or fine mode): fixed by the
// resolved settings, the monitor tables and the fine-mode rectangle, so
// computed when those change (ResolveOutputRects), never per report.
struct OutputRects {
  bool Resolved = false;
  DesktopRect Mapped;        // where the tablet lands, desktop pixels (mouse output)
  // The same in second-table coordinates (Ink and Wintab); 64 bits, as a
  // rectangle far outside its monitor can carry past 32.
  int64_t TargetLeft = 0, TargetTop = 0, TargetRight = 0, TargetBottom = 0;
  double WintabScale = 1.0;  // scale of the target monitor's second-table record
};

struct PenEnvironment {
  const MonitorTables* Monitors = nullptr;  // null until the tables were first built
  FineModeState FineMode;
  OutputRects Output;      // fine mode off
  OutputRects FineOutput;  // fine mode on (resolved once its rectangle exists)
  bool HasVirtualDigitizer = false;
  bool ServiceIsAdmin = false;
};

// What the report path reads of one tablet and of the process, built whole
// by whoever changes any of it (the settings server, a display change, the
// resume query) and swapped in; the processing thread takes one per report.
struct TabletSnapshot {
  DeviceDescription Device;
  TabletSettings Settings;  // screen map resolved against Monitors
  bool LowerButtonRightClick = false;
  std::shared_ptr<const MonitorTables> Monitors;  // held for Environment.Monitors
  PenEnvironment Environment;  // FineMode.On is read per report instead
};

// Tablets of this vendor are read over WinUSB and use their own status codes.
inline constexpr uint16_t kWinUsbVendorId = 0x6A3B;
inline bool IsWinUsbTablet(const DeviceDescription& d) { return d.VendorId == kWinUsbVendorId; }

}  // namespace corv
