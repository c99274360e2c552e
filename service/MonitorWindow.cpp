/*
 * Runs a hidden window on its own thread and turns system broadcasts and private messages into
 * changes to the open tablets. StartMonitorWindow stores the exit function and registers the class
 * before it starts the thread, which needs the class to create the window. MonitorWindowProc then
 * picks the handler; display change, resume, monitor switch and removal each take the tablet-list
 * lock. A monitor switch arrives in two halves: RequestMonitorSwitch parks the target in g_Pending
 * and posts its serial, and OnMonitorSwitch takes the target out before it locks the tablet list.
 */
#include "service/MonitorWindow.h"

#include <dbt.h>
#include <objbase.h>
#include <process.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "service/AdminCheck.h"
#include "service/wintablink/DrawingProtocol.h"
#include "service/display/MonitorTables.h"
#include "service/display/core/ScreenMap.h"
#include "service/ServiceGlobals.h"
#include "service/SettingsApplication.h"
#include "service/keys/ProcessLauncher.h"
#include "service/store/SettingsStore.h"
#include "service/device/Tablet.h"
#include "service/device/TabletList.h"
#include "service/device/UsbConnection.h"
#include "service/device/core/DevicePath.h"
#include "shared/core/ServiceMessages.h"
#include "shared/win/ScopedHandle.h"

namespace corv {

// The header's extern declarations give these two external linkage, which a const at namespace
// scope would not have by itself.
const GUID kHidInterfaceClass = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
const GUID kMonitorInterfaceClass = {0xE6F07B5F, 0xEE97, 0x4A90, {0xB0, 0x76, 0x33, 0xF5, 0x7B, 0xF4, 0xEA, 0xA7}};

namespace {

constexpr wchar_t kWindowClass[] = L"EVENT_MONITOR_APP";
constexpr DWORD kResumeSettleMs = 3000;
constexpr DWORD kRemovalNoticeDelayMs = 15;
// Private: a key function's monitor switch (wParam tablet handle, lParam the
// serial of its PendingSwitch).
constexpr UINT WM_SERVICE_SWITCH_MONITOR = WM_APP + 1;

// A monitor switch on its way to the window thread. Its target does not fit
// a message, so it waits here under the serial that the message carries; the
// window thread takes it, and a request whose message was not posted takes
// its own back out: nothing is left behind either way.
struct PendingSwitch {
  uint64_t Serial;
  uint64_t Handle;
  MonitorSpan Target;
};
std::mutex g_PendingLock;
std::vector<PendingSwitch> g_Pending;  // guarded by g_PendingLock
uint64_t g_LastSerial = 0;             // guarded by g_PendingLock

// Matches by serial alone and copies the entry out before erase invalidates the iterator. When the
// serial is not found, taken keeps its old contents.
bool TakePendingSwitch(uint64_t serial, PendingSwitch& taken) {
  std::lock_guard<std::mutex> lock(g_PendingLock);
  for (auto it = g_Pending.begin(); it != g_Pending.end(); ++it) {
    if (it->Serial != serial) continue;
    taken = *it;
    g_Pending.erase(it);
    return true;
  }
  return false;
}

// The owner's way of ending the service, set before the window thread starts.
void (*g_ExitWithoutSaving)() = nullptr;

// Without such a registration a window hears of ports and volumes through WM_DEVICECHANGE, but not
// of device interfaces.
bool RegisterInterfaceNotification(HWND window, const GUID& interfaceClass) {
  DEV_BROADCAST_DEVICEINTERFACE_W filter = {};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = interfaceClass;
  return RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE) != nullptr;
}

unsigned __stdcall MonitorWindowThread(void*) {
  // Removal and display change save the settings file through MSXML.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // An ordinary top-level window that is never shown: a message-only window would not receive
  // broadcasts such as WM_DISPLAYCHANGE.
  HWND window = CreateWindowExW(0, kWindowClass, nullptr, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window != nullptr) {
    Globals().MonitorWindow = window;
    if (RegisterInterfaceNotification(window, kHidInterfaceClass) &&
        RegisterInterfaceNotification(window, kMonitorInterfaceClass)) {
      MSG message;
      // GetMessageW gives 0 for WM_QUIT and -1 for an error; the comparison ends the loop on both.
      while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}

void OnDisplayChange() {
  std::lock_guard<std::recursive_mutex> lock(TabletListLock());
  // With no tablet open, the tables are not refreshed and no DisplayChanged is posted.
  if (GetTabletCount() == 0) return;
  RefreshMonitors();
  for (int i = 0; i < GetTabletCount(); ++i) {
    CTablet& tablet = *GetTabletAt(i);
    // Saves only when PublishState returns true. A failed save is printed and the loop goes on to
    // the next tablet.
    if (tablet.PublishState() && !SaveTabletSettings(tablet.SettingsFields())) printf("tablet settings not saved\n");
  }
  PostServiceMessage(DisplayChanged, 0);
}

void OnResume() {
  // The wait comes before the lock, so other threads can use the tablet list meanwhile. The window
  // thread itself handles no posted message during these three seconds.
  Sleep(kResumeSettleMs);
  std::lock_guard<std::recursive_mutex> lock(TabletListLock());
  for (int i = 0; i < GetTabletCount(); ++i) {
    CTablet& tablet = *GetTabletAt(i);
    tablet.QueryDeviceInfo();
    if (tablet.IsStarted()) tablet.PublishState();  // the description read anew
  }
}

void OnMonitorSwitch(uint64_t handle, uint64_t serial) {
  PendingSwitch request;
  // Taking comes first, so the entry leaves g_Pending even when the handle does not match or the
  // tablet has gone.
  if (!TakePendingSwitch(serial, request) || request.Handle != handle) return;
  std::lock_guard<std::recursive_mutex> lock(TabletListLock());
  // The tablet may have been removed since the request was posted, so its handle is resolved anew,
  // under the lock that keeps the list still.
  CTablet* tablet = ResolveTabletHandle(handle);
  if (tablet == nullptr) return;
  const MonitorSpan& target = request.Target;
  // The rectangle tells the target from another monitor of its model.
  MapOntoMonitor(tablet->m_Settings, target.MonitorId, {target.Left, target.Top, target.Right, target.Bottom});
  tablet->PublishState();  // resolves the monitor's rectangle
  PostServiceMessage(MonitorSwitched, static_cast<LPARAM>(tablet->m_Settings.m_MonitorId));
}

}  // namespace

bool ReadHidBroadcastName(LPARAM lParam, std::u16string& name) {
  auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
  if (header == nullptr || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return false;
  constexpr size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
  if (header->dbch_size < nameOffset) return false;
  auto* broadcast = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
  if (!IsEqualGUID(broadcast->dbcc_classguid, kHidInterfaceClass)) return false;
  // The name runs from its offset to the end of the broadcast. With the name at byte 28, a size of
  // 128 leaves (128 - 28) / 2 = 50 units to search. A name that fills them without a NUL is
  // accepted at that length, as long as the count stays below kDevicePathUnits.
  size_t units = (header->dbch_size - nameOffset) / sizeof(wchar_t);
  if (units > kDevicePathUnits) units = kDevicePathUnits;
  const wchar_t* text = broadcast->dbcc_name;
  size_t length = 0;
  while (length < units && text[length] != 0) ++length;
  if (length == kDevicePathUnits) return false;  // no NUL within 260 units: no path of ours
  name.assign(reinterpret_cast<const char16_t*>(text), length);
  return true;
}

void StartMonitorWindow(void (*exitWithoutSaving)()) {
  g_ExitWithoutSaving = exitWithoutSaving;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MonitorWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
  // Set before the window exists; until the thread has stored its window, RequestMonitorSwitch
  // returns false.
  Globals().RequestMonitorSwitch = RequestMonitorSwitch;
  // The thread runs until the process ends; its handle is not needed.
  ScopedHandle thread(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, MonitorWindowThread, nullptr, 0, nullptr)));
}

LRESULT CALLBACK MonitorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DISPLAYCHANGE:
      OnDisplayChange();
      break;
    case WM_POWERBROADCAST:
      // Windows sends this event on every resume, and may follow it with PBT_APMRESUMESUSPEND;
      // reacting to one of them keeps the wait and the queries from running twice.
      if (wParam == PBT_APMRESUMEAUTOMATIC) OnResume();
      break;
    case WM_DEVICECHANGE:
      // Other events, such as DBT_DEVNODES_CHANGED, carry no structure in lParam. Monitor
      // interfaces are registered too, so their arrivals get this far and are then turned away by
      // ReadHidBroadcastName.
      if (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE) {
        std::u16string path;
        if (ReadHidBroadcastName(lParam, path)) {
          if (wParam == DBT_DEVICEARRIVAL) {
            OnTabletArrival(path);
          } else {
            OnTabletRemoval(path);
          }
        }
      }
      break;
    case WM_SERVICE_REOPEN_MAP:
      // With administrator rights the request is ignored: nothing is reopened and no notice is
      // posted.
      if (!Admin().IsAdmin()) {
        ReopenDrawProtocolMap();
        PostServiceMessage(DrawProtocolMapReopened, 0);
      }
      break;
    case WM_SERVICE_SWITCH_MONITOR:
      OnMonitorSwitch(static_cast<uint64_t>(wParam), static_cast<uint64_t>(lParam));
      return 0;
    case WM_SERVICE_EXIT:
      // The function that RunService passes in ends the process, so this call does not come back.
      if (!Admin().IsAdmin() && g_ExitWithoutSaving != nullptr) g_ExitWithoutSaving();
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RequestMonitorSwitch(uint64_t tabletHandle, const MonitorSpan& target) {
  HWND window = Globals().MonitorWindow;
  if (window == nullptr) return false;
  uint64_t serial = 0;
  {
    std::lock_guard<std::mutex> lock(g_PendingLock);
    serial = ++g_LastSerial;
    // Queued before the message is posted, because the window thread may handle that message
    // before PostMessageW returns here.
    g_Pending.push_back({serial, tabletHandle, target});
  }
  if (PostMessageW(window, WM_SERVICE_SWITCH_MONITOR, static_cast<WPARAM>(tabletHandle), static_cast<LPARAM>(serial)))
    return true;
  PendingSwitch unposted;
  TakePendingSwitch(serial, unposted);
  return false;
}

void OnTabletArrival(const std::u16string& path) {
  const uint64_t handle = OpenAndAddTablet(UpperCaseDevicePath(path));
  if (handle == 0) return;
  // A tablet brings up the settings application when it is not running.
  if (FindSettingsWindow() == nullptr) LaunchSettingApplication();
  // The window is looked up again for this post. If the application was launched just above and
  // has no window yet, the notice is dropped.
  PostServiceMessage(TabletAdded, static_cast<LPARAM>(handle));
}

void OnTabletRemoval(const std::u16string& path) {
  CTablet* tablet = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(TabletListLock());
    // Start-up may be opening this device outside the lock right now.
    AbandonOpensOfPath(path);
    tablet = FindTabletByPath(path);
    if (tablet == nullptr) return;
    // A failed save is only printed; the removal goes on, since the device has already gone.
    if (!SaveTabletSettings(tablet->SettingsFields())) printf("tablet settings not saved\n");
    tablet->m_Stop = 1;
    RemoveTablet(tablet);
  }
  Sleep(kRemovalNoticeDelayMs);
  // The handle is read from the tablet itself, so the delete has to come after this post. Both run
  // outside the lock, once the tablet is off the list.
  PostServiceMessage(TabletRemoved, static_cast<LPARAM>(tablet->m_Handle));
  delete tablet;
}

}  // namespace corv
