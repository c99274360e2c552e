#include "service/ServiceMain.h"

#include <windows.h>
#include <objbase.h>

#include <mutex>

#include "service/DeviceBackend.h"
#include "service/DrawingProtocol.h"
#include "service/MonitorTables.h"
#include "service/MonitorWindow.h"
#include "service/ServiceGlobals.h"
#include "service/SettingsPipeServer.h"
#include "service/SettingsStore.h"
#include "service/TabletEnumeration.h"
#include "service/TabletList.h"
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
  EnumerateTablets();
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
