/*
 * Looks the settings window up afresh for each message and posts without waiting; when none is
 * found, the message is dropped.
 */
#include "service/SettingsApplication.h"

#include "shared/core/ServiceMessages.h"

namespace corv {

HWND FindSettingsWindow() {
  return FindWindowW(reinterpret_cast<const wchar_t*>(kSettingsWindowClass), L"");
}

void PostServiceMessage(uint32_t code, LPARAM value) {
  if (HWND window = FindSettingsWindow()) PostMessageW(window, WM_SERVICE_MESSAGE, code, value);
}

}  // namespace corv
