#include "service/link/SettingsApplication.h"

#include <string>

#include "service/keys/ProcessLauncher.h"
#include "shared/core/ServiceMessages.h"
#include "shared/win/ProgramFolder.h"
#include "shared/win/WideText.h"

namespace corv {

HWND FindSettingsWindow() {
  return FindWindowW(reinterpret_cast<const wchar_t*>(kSettingsWindowClass), L"");
}

void PostServiceMessage(uint32_t code, LPARAM value) {
  if (HWND window = FindSettingsWindow()) PostMessageW(window, WM_SERVICE_MESSAGE, code, value);
}

void LaunchSettingApplication() {
  const std::wstring folder = ProgramFolder();
  if (folder.empty()) return;
  Launcher().Open(FromWide(folder) + u"\\Lantrel.exe", u"-show");
}

}  // namespace corv
