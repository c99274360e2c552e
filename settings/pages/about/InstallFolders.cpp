#include "settings/pages/about/InstallFolders.h"

#include <windows.h>
#include <shlobj.h>

#include "shared/win/ProgramFolder.h"

namespace corv {

InstallFolders InstallFolders::ForThisSystem() {
  InstallFolders folders;
  SYSTEM_INFO info = {};
  GetNativeSystemInfo(&info);
  folders.windows64 = info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                      info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
  folders.programFolder = ProgramFolder();
  wchar_t path[MAX_PATH] = {};
  // The program runs as the user whose settings it edits: its own roaming
  // folder, with no wait for a desktop shell.
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)))
    folders.userSettingsFolder = std::wstring(path) + L"\\Ostvale";
  UINT length = GetSystemDirectoryW(path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) folders.systemFolder = path;
  if (folders.windows64) {
    length = GetSystemWow64DirectoryW(path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) folders.systemFolder32 = path;
  } else {
    folders.systemFolder32 = folders.systemFolder;
  }
  return folders;
}

}  // namespace corv
