/*
 * Works out where the settings files are and starts the user's file from the shipped one.
 * FindUserConfigFolder builds on the shipped paths, and its result is what CopyShippedUserFile
 * expects. A folder that cannot be found shows up as an empty path, which the later steps take as
 * a reason to stop.
 */
#include "service/store/SettingsFolder.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "shared/win/WholeFile.h"
#include "shared/win/XmlFile.h"

namespace corv {

bool FileExists(const std::wstring& path) {
  if (path.empty()) return false;
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

SettingsPaths ShippedSettingsPaths(SettingsEnvironment& environment) {
  SettingsPaths paths;
  std::wstring program = environment.ProgramFolder();
  if (program.empty()) return paths;
  paths.ShippedFolder = program + L"\\res";
  paths.DefaultFile = paths.ShippedFolder + L"\\config_default.xml";
  paths.ShippedUserFile = paths.ShippedFolder + L"\\config_user.xml";
  return paths;
}

SettingsPaths FindUserConfigFolder(SettingsEnvironment& environment) {
  SettingsPaths paths = ShippedSettingsPaths(environment);
  // Decided before DesktopUserAppData is called, so this branch neither waits for the shell nor
  // obtains a user token.
  if (environment.MajorVersion() == 5) {
    // There the shipped user file itself is the user file.
    paths.UserFolder = paths.ShippedFolder;
    paths.UserFolderIsShipped = true;
  } else {
    std::wstring appData = environment.DesktopUserAppData();
    if (!appData.empty()) paths.UserFolder = appData + L"\\Ostvale";
  }
  if (!paths.UserFolder.empty()) paths.UserFile = paths.UserFolder + L"\\config_user.xml";
  return paths;
}

bool CopyShippedUserFile(SettingsEnvironment& environment, const SettingsPaths& paths) {
  if (paths.UserFile.empty()) return false;
  if (FileExists(paths.UserFile)) return true;
  // Here the missing user file and its template are the same file, so there is nothing to copy
  // from.
  if (paths.UserFolderIsShipped) return false;
  // Stays in force until the function returns, so creating the folder, writing the file and the
  // last existence check all run as the user.
  UserWriteScope scope(environment);
  if (!scope.Allowed()) return false;
  // The result is not looked at because the folder may already exist; if it could not be made, the
  // write below fails and reports it.
  CreateDirectoryW(paths.UserFolder.c_str(), nullptr);
  std::string shipped;
  if (!ReadWholeFile(paths.ShippedUserFile, XmlFile::kMaxFileBytes, shipped)) return false;
  // A disk without room for the whole file gets none of it: a cut copy would
  // be taken for a damaged user file. Never over a file that appeared
  // meanwhile.
  const DWORD error = WriteWholeFile(paths.UserFile, shipped, ExistingFile::Keep);
  if (error == ERROR_SUCCESS) return true;
  if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
    std::printf("user settings %ls could not be started from the shipped ones (error %lu)\n", paths.UserFile.c_str(),
                error);
  }
  // A file that appeared after the first check is a success: the write fails with an "exists"
  // error, nothing is printed, and this returns true.
  return FileExists(paths.UserFile);
}

}  // namespace corv
