// The settings application as the service sees it: its window, the messages
// posted to it and starting it.
#pragma once

#include <windows.h>

#include <cstdint>

namespace corv {

// The top-level window of class "Lantrel" with an empty title; null when absent.
HWND FindSettingsWindow();
// Posts WM_SERVICE_MESSAGE with the code and value when the window exists.
void PostServiceMessage(uint32_t code, LPARAM value);
// Starts "Lantrel.exe" from the service's own folder with "-show".
void LaunchSettingApplication();

}  // namespace corv
