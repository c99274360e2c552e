// A Wintab client process for the link tests. It loads Wintab32.dll the way
// drawing programs do and prints what it receives, one line per event:
//   draw <ready event> <done event>    open the default system context with
//       messages, report proximity, cursor changes and packets until done
//   leave-open <ready event> <done event>   open a context and exit without closing it
//   unload                              unload while the reader is blocked, load again
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "wintab/WintabApi.h"
#include "wintab/core/WintabConstants.h"

using namespace corv;
using namespace corv::wintab;

namespace {

struct Wintab {
  HMODULE Module = nullptr;
  decltype(&WTInfoA) InfoA = nullptr;
  decltype(&WTOpenA) OpenA = nullptr;
  decltype(&WTClose) Close = nullptr;
  decltype(&WTPacket) Packet = nullptr;
  decltype(&WTPacketsGet) PacketsGet = nullptr;
  decltype(&WTQueueSizeSet) QueueSizeSet = nullptr;
  decltype(&WTOverlap) Overlap = nullptr;
  decltype(&WTEnable) Enable = nullptr;

  bool Load() {
    Module = LoadLibraryW(L"Wintab32.dll");
    if (Module == nullptr) return false;
    auto get = [this](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(reinterpret_cast<void*>(GetProcAddress(Module, name)));
      return fn != nullptr;
    };
    return get(InfoA, "WTInfoA") && get(OpenA, "WTOpenA") && get(Close, "WTClose") && get(Packet, "WTPacket") &&
           get(PacketsGet, "WTPacketsGet") && get(QueueSizeSet, "WTQueueSizeSet") && get(Overlap, "WTOverlap") &&
           get(Enable, "WTEnable");
  }
};

constexpr uint32_t kPacketData = PK_STATUS | PK_CURSOR | PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE | PK_ORIENTATION;

struct Packet {
  uint32_t Status, Cursor, Buttons;
  int32_t X, Y;
  uint32_t Pressure, Azimuth, Altitude, Twist;
};
static_assert(sizeof(Packet) == 36);

Wintab g_Wintab;
HCTX g_Context = nullptr;

void Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stdout, format, args);
  va_end(args);
  std::fflush(stdout);
}

LRESULT CALLBACK ClientWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WT_PROXIMITY:
      Print("PROX %u %u\n", static_cast<unsigned>(wParam), static_cast<unsigned>(lParam));
      return 0;
    case WT_CSRCHANGE:
      Print("CSR %u %u\n", static_cast<unsigned>(wParam), static_cast<unsigned>(lParam));
      return 0;
    case WT_PACKET: {
      Packet p = {};
      const BOOL ok = g_Wintab.Packet(reinterpret_cast<HCTX>(lParam), static_cast<UINT>(wParam), &p);
      Print("PKT %u %d %u %u %u %d %d %u %u %u\n", static_cast<unsigned>(wParam), ok, p.Status, p.Cursor, p.Buttons,
            p.X, p.Y, p.Pressure, p.Azimuth, p.Altitude);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HWND CreateClientWindow() {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = ClientWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"CorvWintabTestClient";
  RegisterClassW(&wc);
  return CreateWindowW(L"CorvWintabTestClient", L"client", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, wc.hInstance,
                       nullptr);
}

// Opens a context as drawing programs commonly do: the default system context
// with messages and cursor messages, their own packet fields, y growing down.
HCTX OpenDrawingContext(HWND window) {
  LOGCONTEXTA context = {};
  if (g_Wintab.InfoA(WTI_DEFSYSCTX, 0, &context) != sizeof context) return nullptr;
  std::strcpy(context.lcName, "Test drawing context");
  context.lcOptions |= CXO_MESSAGES | CXO_CSRMESSAGES;
  context.lcPktData = kPacketData;
  context.lcPktMode = 0;
  context.lcMoveMask = kPacketData;
  context.lcOutExtY = -context.lcOutExtY;
  HCTX handle = g_Wintab.OpenA(window, &context, TRUE);
  if (handle != nullptr) g_Wintab.QueueSizeSet(handle, 128);
  return handle;
}

void PumpUntil(HANDLE done) {
  for (;;) {
    const DWORD result = MsgWaitForMultipleObjects(1, &done, FALSE, 20000, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (result != WAIT_OBJECT_0 + 1) break;
  }
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

int Draw(const wchar_t* readyName, const wchar_t* doneName, bool close) {
  const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, readyName);
  const HANDLE done = OpenEventW(SYNCHRONIZE, FALSE, doneName);
  if (ready == nullptr || done == nullptr) return 3;
  if (!g_Wintab.Load()) {
    Print("LOAD failed %lu\n", GetLastError());
    return 4;
  }
  if (g_Wintab.InfoA(0, 0, nullptr) == 0) return 5;  // presence check
  const HWND window = CreateClientWindow();
  g_Context = OpenDrawingContext(window);
  Print("OPEN %d\n", static_cast<int>(reinterpret_cast<intptr_t>(g_Context)));
  SetEvent(ready);
  if (g_Context == nullptr) return 6;
  PumpUntil(done);
  if (!close) ExitProcess(0);  // leaves the context open
  Packet rest[8];
  Print("REST %d\n", g_Wintab.PacketsGet(g_Context, 8, rest));
  const BOOL overlap = g_Wintab.Overlap(g_Context, FALSE);
  const BOOL enable = g_Wintab.Enable(g_Context, TRUE);
  Print("OVERLAP %d ENABLE %d\n", overlap, enable);
  const BOOL closed = g_Wintab.Close(g_Context);
  const BOOL closedAgain = g_Wintab.Close(g_Context);
  Print("CLOSE %d %d\n", closed, closedAgain);
  return 0;
}

int Unload() {
  for (int round = 0; round < 3; ++round) {
    if (!g_Wintab.Load()) return 4;
    const HWND window = CreateClientWindow();
    const HCTX context = OpenDrawingContext(window);
    Print("ROUND %d OPEN %d\n", round, static_cast<int>(reinterpret_cast<intptr_t>(context)));
    Sleep(100);  // the reader is now blocked in its read
    if (!FreeLibrary(g_Wintab.Module)) return 7;
    DestroyWindow(window);
  }
  Print("UNLOADED\n");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc >= 4 && std::wcscmp(argv[1], L"draw") == 0) return Draw(argv[2], argv[3], true);
  if (argc >= 4 && std::wcscmp(argv[1], L"leave-open") == 0) return Draw(argv[2], argv[3], false);
  if (argc >= 2 && std::wcscmp(argv[1], L"unload") == 0) return Unload();
  return 2;
}
