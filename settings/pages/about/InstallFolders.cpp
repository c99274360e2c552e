#include "settings/pages/about/InstallFolders.h"

#include <windows.h>
#include <shlobj.h>

#include "settings/pages/SystemFolders.h"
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
  const SystemFolders system = CurrentSystemFolders();
  folders.systemFolder = system.native;
  folders.systemFolder32 = folders.windows64 ? system.wow64 : system.native;
  return folders;
}

}  // namespace corv
