/*
 * Answers where the user's settings live: the folder named in the environment, else this process's
 * own application-data folder, else an empty string.
 */
#include "service/scripted/ScriptedSettingsEnvironment.h"

#include <shlobj.h>

namespace corv::scripted {

std::wstring ScriptedSettingsEnvironment::DesktopUserAppData() {
  wchar_t folder[MAX_PATH] = {};
  DWORD length = GetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", folder, MAX_PATH);
  // A value that does not fit makes length at least MAX_PATH.
  if (length > 0 && length < MAX_PATH) return std::wstring(folder, length);
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::wstring();
  return folder;
}

ScriptedSettingsEnvironment& ScriptedSettings() {
  static ScriptedSettingsEnvironment environment;
  return environment;
}

}  // namespace corv::scripted
