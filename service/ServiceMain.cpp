#include "service/ServiceMain.h"

#include <windows.h>
#include <objbase.h>

#include <mutex>
#include <vector>

#include "service/device/DeviceBackend.h"
#include "service/wintablink/DrawingProtocol.h"
#include "service/display/MonitorTables.h"
#include "service/MonitorWindow.h"
#include "service/ServiceGlobals.h"
#include "service/SettingsApplication.h"
#include "service/keys/ProcessLauncher.h"
#include "service/link/SettingsPipeServer.h"
#include "service/store/SettingsStore.h"
#include "service/device/Tablet.h"
#include "service/device/TabletEnumeration.h"
#include "service/device/TabletList.h"
#include "shared/core/ServiceMessages.h"

namespace corv {

int RunService(void (*openingTablets)(), void (*started)()) {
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
  StartMonitorWindow(ExitServiceWithoutSaving);
  if (openingTablets) openingTablets();
  // A tablet brings up the settings application when it is not running.
  EnumerateTablets([](uint64_t) {
    if (FindSettingsWindow() == nullptr) LaunchSettingApplication();
  });
  if (started) started();
  ServeSettingsPipe();
  ShutdownService();
}

namespace {

// A processing thread may be waiting on the settings application, which may
// in turn wait for a request that can no longer be served: the process ends
// after this long in any case.
constexpr DWORD kTabletStopWaitMs = 3000;

// Stops the unlinked tablets' threads outside the tablet-list lock (a
// settings request may need it while a processing thread waits on the
// settings application), all at once, and waits for them.
void StopTablets(const std::vector<CTablet*>& tablets) {
  for (CTablet* tablet : tablets) tablet->RequestStop();
  const DWORD start = GetTickCount();
  for (CTablet* tablet : tablets) {
    const DWORD waited = GetTickCount() - start;
    tablet->WaitForThreads(waited < kTabletStopWaitMs ? kTabletStopWaitMs - waited : 0);
  }
}

}  // namespace

void ShutdownService() {
  std::vector<CTablet*> tablets;
  {
    std::lock_guard<std::recursive_mutex> lock(TabletListLock());
    SaveUserConfigAtExit();
    tablets = UnlinkAllTablets();
  }
  StopTablets(tablets);
  ExitProcess(0);
}

void ExitServiceWithoutSaving() {
  std::vector<CTablet*> tablets;
  {
    std::lock_guard<std::recursive_mutex> lock(TabletListLock());
    tablets = UnlinkAllTablets();
  }
  StopTablets(tablets);
  ExitProcess(0);
}

}  // namespace corv
