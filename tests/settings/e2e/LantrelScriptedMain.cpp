// LantrelScripted.exe: the whole settings application with its system
// folders (the Wintab32 copy the pen page loads, the copies the diagnose tool
// checks and repairs) under a folder tree of the test's own, so that no test
// touches the Wine prefix's system folders.
//   LantrelScripted.exe --system-root=<folder>   <folder>\system32, <folder>\syswow64
#include <windows.h>

#include <string>

#include "settings/app/LantrelApp.h"
#include "settings/pages/SystemFolders.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  std::wstring arguments = commandLine ? commandLine : L"";
  const std::wstring option = L"--system-root=";
  if (arguments.rfind(option, 0) == 0) {
    std::wstring root = arguments.substr(option.size());
    if (root.size() >= 2 && root.front() == L'"' && root.back() == L'"') root = root.substr(1, root.size() - 2);
    corv::PlaceSystemFoldersUnder(root);
    arguments.clear();
  }
  corv::CLantrelApp& app = corv::TheApp();
  app.InitInstance(arguments.c_str());
  return app.ExitInstance();
}
