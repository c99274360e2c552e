#include "service/ServiceMain.h"

#include <windows.h>
#include <objbase.h>

#include <mutex>

#include "service/device/DeviceBackend.h"
#include "service/wintablink/DrawingProtocol.h"
#include "service/display/MonitorTables.h"
#include "service/MonitorWindow.h"
#include "service/ServiceGlobals.h"
#include "service/link/SettingsApplication.h"
#include "service/link/SettingsPipeServer.h"
#include "service/store/SettingsStore.h"
#include "service/device/TabletEnumeration.h"
#include "service/device/TabletList.h"
#include "shared/core/ServiceMessages.h"

namespace corv {

int RunService(void (*started)()) {
  // Kept open until the process ends.
  HANDLE onlyOne = CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t*>(kServiceMutexName));
  if (onlyOne != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) return 0;

  // The settings files are MSXML documents used from this thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Globals();

  SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
  CreateDrawProtocolMap();
  StartDrawingProtocol();
  SetVirtualDigitizer(FindVirtualDigitizer());
  {
    std::lock_guard<std::recursive_mutex> lock(TabletListLock());
    LoadUserConfig();
    LoadDefaultConfig();
  }
  RefreshMonitors();
  StartMonitorWindow();
  // A tablet brings up the settings application when it is not running.
  EnumerateTablets([](uint64_t) {
    if (FindSettingsWindow() == nullptr) LaunchSettingApplication();
  });
  if (started) started();
  ServeSettingsPipe();
  ShutdownService();
}

void ShutdownService() {
  {
    std::lock_guard<std::recursive_mutex> lock(TabletListLock());
    SaveUserConfigAtExit();
  }
  ExitProcess(0);
}

}  // namespace corv
