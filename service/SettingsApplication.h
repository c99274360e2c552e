// The settings application as the service sees it: its window and the
// messages posted to it (starting it is the process launcher's).
#pragma once

#include <windows.h>

#include <cstdint>

namespace corv {

// The top-level window of class "Lantrel" with an empty title; null when absent.
HWND FindSettingsWindow();
// Posts WM_SERVICE_MESSAGE with the code and value when the window exists.
void PostServiceMessage(uint32_t code, LPARAM value);

}  // namespace corv
