// What the settings-link request handler needs of the service: the tablet
// list, each listed tablet's state and operations, the monitors and the
// settings application's window. The service implements it over its tablet
// objects; tests implement it with plain data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "service/keys/core/ApplicationProfile.h"
#include "service/core/TabletState.h"
#include "shared/core/SettingsLink.h"

namespace corv {

// One listed tablet as the handler sees it. Valid until the handler returns.
class SettingsLinkTablet {
 public:
  virtual ~SettingsLinkTablet() = default;

  virtual uint64_t Handle() const = 0;
  virtual DeviceDescription& Device() = 0;
  // Scalar settings. The report path reads a copy that the host publishes
  // after the request (RequestHandled), so a change acts from then on.
  virtual TabletSettings& Settings() = 0;
  // The profiles are read by the processing thread as well: the handler holds
  // ProfileLock() while it reads or replaces them.
  virtual ProfileList& Profiles() = 0;
  virtual std::mutex& ProfileLock() = 0;

  // Resolves the pen-to-screen mapping after a work-area change (no save).
  virtual void UpdateScreenMap() = 0;
  // Work-area capture: the processing thread records two pen taps between
  // the two calls.
  virtual void BeginWorkAreaCapture() = 0;
  virtual void EndWorkAreaCapture(wire::TabletPoint& first, wire::TabletPoint& second) = 0;
  virtual void WriteOutputReport(const uint8_t* bytes, size_t length) = 0;

  // Writes the tablet's settings and profiles into the user settings file.
  // Takes the profile lock itself. False when the file was not written.
  virtual bool SaveSettings() = 0;
  // Loads the user settings file again and this tablet's settings from it.
  // Takes the profile lock itself. False when the file could not be loaded;
  // the settings in use are then kept.
  virtual bool ReloadSettings() = 0;

  // Readers of the default settings file (the tablet's device element). Each
  // returns false and leaves the output alone when the file holds no value.
  virtual bool RestoreDefaultPenInfo(wire::PenInfoRecord& record) = 0;
  virtual bool RestoreDefaultWorkArea(wire::WorkAreaRecord& record) = 0;
  virtual bool RestoreDefaultScreenMap(wire::ScreenMapRecord& record) = 0;
  virtual bool RestoreDefaultCalibration(wire::CalibrationRecord& record) = 0;
  // Restores record `resetItem` of `records` (every record for -1) of one
  // key category from the record at the same position of the default
  // profile "AppID0" (dials: four records per dial). Records without a
  // default keep their values; false when nothing was restored.
  virtual bool RestoreDefaultKeys(KeyCategory category, int32_t resetItem, std::vector<KeyFunction>& records) = 0;
};

class SettingsLinkHost {
 public:
  virtual ~SettingsLinkHost() = default;

  // The tablet list; the caller keeps it stable for the whole request.
  virtual int TabletCount() = 0;
  virtual SettingsLinkTablet* TabletAt(int index) = 0;  // null when there is none
  virtual SettingsLinkTablet* ResolveTabletHandle(uint64_t handle) = 0;  // null when unknown

  // Rectangles of monitors 1 to n of the first monitor table; returns n,
  // writing at most `capacity`.
  virtual size_t MonitorRects(wire::WireRect* rects, size_t capacity) = 0;
  // Computes the fine-mode rectangles around the cursor and keeps them for
  // the fine-mode mapping.
  virtual wire::FineModeRects ComputeFineModeRects() = 0;

  // Posts WM_SERVICE_MESSAGE to the settings application's window, if any.
  virtual void PostToSettingsWindow(uint32_t code, int64_t lParam) = 0;
  // A diagnostic line for the service's console.
  virtual void Print(const char* line) = 0;

  // Called after each request, before its reply is sent, with the tablet
  // list still held: the host makes the changes of the request take effect.
  virtual void RequestHandled() {}
};

}  // namespace corv
