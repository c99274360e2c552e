// Where the settings files are: "config_default.xml" in the "res" folder
// beside the program, "config_user.xml" in "%s\Ostvale" under the desktop
// user's application-data folder (on systems of major version 5 in the "res"
// folder itself).
#pragma once

#include <string>

#include "service/store/SettingsEnvironment.h"

namespace corv {

struct SettingsPaths {
  std::wstring ShippedFolder;    // "%s\res" beside the program
  std::wstring DefaultFile;      // "%s\config_default.xml" in the shipped folder
  std::wstring ShippedUserFile;  // "%s\res\config_user.xml": the user file's template
  std::wstring UserFolder;       // empty when the user's folder cannot be found
  std::wstring UserFile;         // "%s\config_user.xml" in the user folder, or empty
  bool UserFolderIsShipped = false;
};

// The shipped folder and files only (no waiting for the desktop user).
SettingsPaths ShippedSettingsPaths(SettingsEnvironment& environment);

// All paths; on systems other than major version 5 this asks for the desktop
// user's folder, which may wait until the desktop shell runs.
SettingsPaths FindUserConfigFolder(SettingsEnvironment& environment);

// Creates the user folder (one level) and copies the shipped user file into
// it when the user file is missing, writing as the desktop user. True when
// the user file exists afterwards; a copy that failed leaves no user file.
bool CopyShippedUserFile(SettingsEnvironment& environment, const SettingsPaths& paths);

bool FileExists(const std::wstring& path);

}  // namespace corv
