// The hidden "EVENT_MONITOR_APP" window and its thread: tablet arrival and
// removal, display change, resume from sleep and the two private messages
// from the Wintab library.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "service/display/core/MonitorSwitch.h"

namespace corv {

// Registers the window class and starts the window thread; returns at once.
// The Wintab library's exit request runs exitWithoutSaving when the service
// has no administrator rights.
void StartMonitorWindow(void (*exitWithoutSaving)());
LRESULT CALLBACK MonitorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A HID interface appeared: opens and lists the new tablet (once per path).
void OnTabletArrival(const std::u16string& path);
// A HID interface went away: saves, unlinks, stops and frees its tablet.
void OnTabletRemoval(const std::u16string& path);

// Asks the window thread to map the tablet onto a monitor, its id and its
// rectangle (a key function's monitor switch); it publishes the mapping and
// tells Lantrel. False when the window does not exist.
bool RequestMonitorSwitch(uint64_t tabletHandle, const MonitorSpan& target);

// The name of a device-interface broadcast, bounded by the broadcast's size
// and 260 units; false when lParam is no HID device-interface broadcast.
bool ReadHidBroadcastName(LPARAM lParam, std::u16string& name);

// The device interface class of HID devices and of monitors.
extern const GUID kHidInterfaceClass;
extern const GUID kMonitorInterfaceClass;

}  // namespace corv
