/*
 * Finds the settings program's window, posts service messages to it, and starts the program from
 * the folder of the running executable.
 */
#include "service/link/SettingsApplication.h"

#include <string>

#include "service/keys/ProcessLauncher.h"
#include "shared/core/ServiceMessages.h"

namespace corv {

HWND FindSettingsWindow() {
  return FindWindowW(reinterpret_cast<const wchar_t*>(kSettingsWindowClass), L"");
}

void PostServiceMessage(uint32_t code, LPARAM value) {
  // Posting does not wait for the window to handle the message; without a window the message is
  // dropped.
  if (HWND window = FindSettingsWindow()) PostMessageW(window, WM_SERVICE_MESSAGE, code, value);
}

void LaunchSettingApplication() {
  wchar_t module[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
  // A path that does not fit returns the buffer size, so MAX_PATH means a cut-off name.
  if (length == 0 || length >= MAX_PATH) return;
  std::u16string folder(reinterpret_cast<const char16_t*>(module), length);
  size_t slash = folder.find_last_of(u'\\');
  folder.erase(slash == std::u16string::npos ? 0 : slash + 1);
  Launcher().Open(folder + u"Lantrel.exe", u"-show");
}

}  // namespace corv
