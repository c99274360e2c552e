// The user and default settings files and each tablet's settings in them.
// Callers hold the tablet-list lock. Failures (a file that cannot be read or
// written) are printed and never end the service.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "service/keys/core/ApplicationProfile.h"
#include "service/core/TabletState.h"

namespace corv {

class SettingsEnvironment;

// The fields of one tablet that its stored settings fill and come from; the
// tablet object hands in its own.
struct TabletSettingsFields {
  DeviceDescription& Device;
  TabletSettings& Settings;
  ProfileList& Profiles;
  std::mutex& ProfileLock;  // held while the profiles are replaced or copied
  bool& Loaded;             // the stored settings were read: only then may they be saved
};

// Start-up, and ReloadUserSetting (then LoadTabletSettings for the tablet):
// finds the user folder, copies the shipped user file there when missing and
// loads the user document.
void LoadUserConfig();
void LoadDefaultConfig();
// Takes the tablet's stored settings and profiles from the user document and
// marks them as savable (also when nothing is stored for the model yet). A
// tablet whose settings could not be read keeps its defaults and is never
// saved over what is stored.
void LoadTabletSettings(const TabletSettingsFields& tablet);
// Writes the tablet into the user document and saves the file; nothing for a
// tablet whose settings were never loaded (its device query failed). False
// when the file could not be written (the line saying why is printed).
[[nodiscard]] bool SaveTabletSettings(const TabletSettingsFields& tablet);
void SaveUserConfigAtExit();

// Factory values for the settings link's restore requests, from the default
// file's element of the tablet's model. Each returns false and changes
// nothing when the file holds no such values.
bool RestoreDefaultPenInfo(const DeviceDescription& device, TabletSettings& settings);
// Work area, orientation, work mode, Windows Ink and mouse rate; a pen
// display gets its whole surface.
bool RestoreDefaultWorkArea(const DeviceDescription& device, TabletSettings& settings);
// ScreenId, ScreenMap and AntiAliasing as stored; resolve them afterwards
// with UpdateScreenMap without saving.
bool RestoreDefaultScreenMap(const DeviceDescription& device, TabletSettings& settings);
bool RestoreDefaultCalibration(const DeviceDescription& device, TabletSettings& settings);
// One key category of one profile: record `resetItem`, or every record for
// -1, from the factory record at the same position of profile 0 ("AppID0")
// of the default file. Records without a factory record keep their values;
// false when nothing was restored. Call with the tablet's profile lock held.
bool RestoreDefaultKeyList(const DeviceDescription& device, KeyCategory category, int32_t resetItem,
                           std::vector<KeyFunction>& list);

// Tests and the scripted service replace the system environment (program
// folder, Windows version, the desktop user's folder); nullptr restores it.
// Set before LoadUserConfig.
void SetSettingsEnvironment(SettingsEnvironment* environment);

}  // namespace corv
