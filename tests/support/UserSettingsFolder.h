// The settings folder of the services a test starts: a temporary
// application-data folder that holds "Ostvale\config_user.xml", named to the
// processes started meanwhile through CORV_SETTINGS_APPDATA.
#pragma once

#include <windows.h>

#include <string>

#include "tests/xml/TempFolder.h"

namespace corv::testing {

class UserSettingsFolder {
 public:
  explicit UserSettingsFolder(const std::string& userSettings) {
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", m_Folder.Path().c_str());
    CreateDirectoryW(m_Folder.File(L"Ostvale").c_str(), nullptr);
    test::WriteFileBytes(m_Folder.File(L"Ostvale\\config_user.xml"), userSettings);
  }
  ~UserSettingsFolder() { SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr); }
  UserSettingsFolder(const UserSettingsFolder&) = delete;
  UserSettingsFolder& operator=(const UserSettingsFolder&) = delete;

 private:
  test::TempFolder m_Folder;
};

}  // namespace corv::testing
