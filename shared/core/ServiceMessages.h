// Window messages, window classes and named objects shared by the service,
// the Wintab library and the settings application.
#pragma once

#include <cstdint>

namespace corv {

inline constexpr uint32_t WM_SERVICE_MESSAGE = 0x0464;     // to "Lantrel", code in wParam
inline constexpr uint32_t WM_SERVICE_REOPEN_MAP = 0x0467;  // Wintab32 to "EVENT_MONITOR_APP"
inline constexpr uint32_t WM_SERVICE_EXIT = 0x0468;        // Wintab32 to "EVENT_MONITOR_APP"

enum ServiceMessageCode : uint32_t {
  ShowSettingsWindow = 1,
  MonitorSwitched = 2,
  TabletAdded = 3,
  TabletRemoved = 4,
  DisplayChanged = 5,
  FineModeChanged = 6,
  CapturePointTaken = 7,
  DrawProtocolMapReopened = 8,
  UserSettingReloaded = 10,
};

inline constexpr const char16_t* kServiceWindowClass = u"EVENT_MONITOR_APP";
inline constexpr const char16_t* kSettingsWindowClass = u"Lantrel";
inline constexpr const char16_t* kMessageBarWindowClass = u"MsgDisplay";
inline constexpr const char16_t* kServiceMutexName = u"Corvenna_OnlyOne";
inline constexpr const char16_t* kSettingsMutexName = u"Lantrel_OnlyOne";

}  // namespace corv
