// Process-wide state of the service. Built on first use (before start-up
// does anything) and kept until the process ends.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "service/display/core/MonitorSwitch.h"
#include "shared/core/SettingsLink.h"

namespace corv {

class CTablet;

struct ServiceGlobals {
  ServiceGlobals();

  HWND MessageBarWindow = nullptr;  // Lantrel's "MsgDisplay" window, looked up when sending OsdText
  // Computed by the settings server (tablet-list lock held) and published
  // with each tablet's snapshot.
  wire::WireRect FineModeRect = {};
  wire::WireRect FineModeMonitorRect = {};
  // Switched by key functions on any tablet's processing thread, read per report.
  std::atomic<int32_t> FineModeOn{0};
  // The open tablets in the order they were added; owned. Guarded by TabletListLock().
  std::vector<CTablet*> Tablets;
  bool ServiceIsAdmin = false;  // taken when the object is built
  int32_t OsdTextEnabled = 1;
  // The hidden "EVENT_MONITOR_APP" window, once its thread has created it.
  std::atomic<HWND> MonitorWindow{nullptr};
  // Hands a key function's monitor switch (the target's id and rectangle) to
  // the window thread; set by the window's owner when it starts. Null, or
  // false returned: nobody took it.
  using MonitorSwitchRequest = bool (*)(uint64_t tabletHandle, const MonitorSpan& target);
  std::atomic<MonitorSwitchRequest> RequestMonitorSwitch{nullptr};
};

ServiceGlobals& Globals();

}  // namespace corv
