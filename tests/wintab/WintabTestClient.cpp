// A Wintab client process for the link tests. It loads Wintab32.dll the way
// drawing programs do and prints what it receives, one line per event:
//   draw <ready event> <done event>    open the default system context with
//       messages, report proximity, cursor changes and packets until done
//   leave-open <ready event> <done event>   open a context and exit without closing it
//   unload                              unload while the reader is blocked, load again
//   unload-flooded <ready> <go>         open a context; at go (notifications pour
//       in) unload and report how long it took, live on a moment, load again
//   unload-stuck <held> <go> <reloaded> <done>   hold the reader; at go (a
//       notification waits for it) unload, let the reader run again, load
//       again and open a context, then report what arrives until done
//   follow <ready> <start> <done> <stall ms>   drain the queue on every WT_PACKET;
//       at start freeze the whole process for the stall (0: never), as a
//       program saving a file or collecting garbage does; at done report
//       what was fetched
//   proximity-reader <ready> <done>     take one packet on each proximity
//       entry (to learn the cursor), drain the queue on WT_PACKET and count
//       the tip presses and releases seen
//   quick-free <ready> <done>           six presence checks (load, WTInfoW,
//       free at once) with each free's time, the threads they left, then a
//       load that reports what arrives, WT_CTXOPEN first, until done
//   unload-held-close                   the reader held for good inside the
//       close of its pipe, and the pipe's handle value taken again at once:
//       the unload must leave that new handle alone
//   close <handle>                      close a context (another program's)
//       and print CLOSE and the result
//   small-packets <ready> <played> <changed> <played again>   open a
//       context of one unit a packet (x), at played get 8 packets into a
//       buffer of 8 units with guard bytes after it; then change the layout
//       to two units (x, y), and at played again get 8 into 16 units
//   fault-parked <go> <reported> <release> <call>...   open a context, report;
//       for each call, at go make it with a bad pointer on a thread of its own, park
//       that thread at its access violation, report, and at release let the
//       thread end (calls: packets-get, packets-peek, packet, data-get,
//       data-peek, data-peek-copied, open-a, open-w, get-a, get-w, set-a, set-w)
//   info-fault-parked <call>            make one call (info-a, info-w) with a bad
//       buffer on a thread of its own and park that thread at its access
//       violation; then report whether another thread's WTInfoW answers
//   threads <count> <ms> <freed> <done>  count threads, each on a window of
//       its own, open a context, wait for its WT_PACKET, change its packet
//       layout and close it, again and again for ms; a thread whose context
//       got no packet or whose change was refused stops there and leaves it
//       open, as does each thread's last round; report, free the library,
//       set freed and live on until done
//   presence-check [<hold>]             load, ask WTInfoW(0, 0, NULL) and end;
//       with a hold event, free the library and live on until it is set
//   stay-drawing <ready> <done>         as draw, but stays however long no
//       message comes (draw gives up after 20 s without one)
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "shared/win/ScopedHandle.h"
#include "tests/support/ProcessFreeze.h"
#include "wintab/WintabApi.h"
#include "wintab/core/WintabConstants.h"

using namespace corv;
using namespace corv::wintab;

namespace {

struct Wintab {
  HMODULE Module = nullptr;
  decltype(&WTInfoA) InfoA = nullptr;
  decltype(&WTInfoW) InfoW = nullptr;
  decltype(&WTOpenA) OpenA = nullptr;
  decltype(&WTClose) Close = nullptr;
  decltype(&WTPacket) Packet = nullptr;
  decltype(&WTPacketsGet) PacketsGet = nullptr;
  decltype(&WTQueueSizeSet) QueueSizeSet = nullptr;
  decltype(&WTOverlap) Overlap = nullptr;
  decltype(&WTEnable) Enable = nullptr;
  decltype(&WTQueuePacketsEx) QueuePacketsEx = nullptr;
  decltype(&WTOpenW) OpenW = nullptr;
  decltype(&WTPacketsPeek) PacketsPeek = nullptr;
  decltype(&WTDataGet) DataGet = nullptr;
  decltype(&WTDataPeek) DataPeek = nullptr;
  decltype(&WTGetA) GetA = nullptr;
  decltype(&WTGetW) GetW = nullptr;
  decltype(&WTSetA) SetA = nullptr;
  decltype(&WTSetW) SetW = nullptr;

  bool Load() {
    Module = LoadLibraryW(L"Wintab32.dll");
    if (Module == nullptr) return false;
    auto get = [this](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(reinterpret_cast<void*>(GetProcAddress(Module, name)));
      return fn != nullptr;
    };
    return get(InfoA, "WTInfoA") && get(InfoW, "WTInfoW") && get(OpenA, "WTOpenA") && get(Close, "WTClose") && get(Packet, "WTPacket") &&
           get(PacketsGet, "WTPacketsGet") && get(QueueSizeSet, "WTQueueSizeSet") && get(Overlap, "WTOverlap") &&
           get(Enable, "WTEnable") && get(QueuePacketsEx, "WTQueuePacketsEx") && get(OpenW, "WTOpenW") &&
           get(PacketsPeek, "WTPacketsPeek") && get(DataGet, "WTDataGet") && get(DataPeek, "WTDataPeek") &&
           get(GetA, "WTGetA") && get(GetW, "WTGetW") && get(SetA, "WTSetA") && get(SetW, "WTSetW");
  }
};

constexpr uint32_t kPacketData = PK_STATUS | PK_CURSOR | PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE | PK_ORIENTATION;

struct FourUnitPacket {
  uint32_t Buttons, X, Y, Pressure;
};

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

// Also reports that the context opened.
LRESULT CALLBACK QuickFreeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WT_CTXOPEN) return ClientWindowProc(window, message, wParam, lParam);
  Print("CTXOPEN %u\n", static_cast<unsigned>(wParam));
  return 0;
}

// A message-only window of its own class.
HWND CreateClientWindow(WNDPROC proc = ClientWindowProc, const wchar_t* className = L"CorvWintabTestClient") {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = className;
  RegisterClassW(&wc);
  return CreateWindowW(className, L"client", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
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

// The default system context with packet messages and the given packet fields.
HCTX OpenMessageContext(HWND window, uint32_t packetData) {
  LOGCONTEXTA context = {};
  if (g_Wintab.InfoA(WTI_DEFSYSCTX, 0, &context) != sizeof context) return nullptr;
  context.lcOptions |= CXO_MESSAGES;
  context.lcPktData = packetData;
  context.lcPktMode = 0;
  return g_Wintab.OpenA(window, &context, TRUE);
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

// ---- follow: a program that keeps up, or pauses -------------------------

constexpr uint32_t kFollowData = PK_SERIAL_NUMBER | PK_BUTTONS | PK_X | PK_Y;
struct FollowPacket {
  uint32_t Serial, Buttons, X, Y;
};

struct Follow {
  std::vector<uint32_t> Fetched;  // serials, in the order fetched
  std::vector<std::pair<uint32_t, int64_t>> Arrivals;  // WT_PACKET serial, performance counter
  uint32_t Messages = 0;
  uint32_t MessagesAfterStall = 0;
  uint32_t StallEnd = 0;  // first serial written after the stall
  bool Stalled = false;
  bool AnyMessage = false;
  uint32_t LastMessage = 0;  // serial of the newest WT_PACKET seen
} g_Follow;

void Drain(HCTX context) {
  FollowPacket packets[64];
  for (int n; (n = g_Wintab.PacketsGet(context, 64, packets)) > 0;) {
    for (int i = 0; i < n; ++i) g_Follow.Fetched.push_back(packets[i].Serial);
  }
}

LRESULT CALLBACK FollowWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WT_PACKET) return DefWindowProcW(window, message, wParam, lParam);
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  ++g_Follow.Messages;
  if (!g_Follow.AnyMessage || static_cast<int32_t>(static_cast<uint32_t>(wParam) - g_Follow.LastMessage) > 0) {
    g_Follow.LastMessage = static_cast<uint32_t>(wParam);
  }
  g_Follow.AnyMessage = true;
  if (g_Follow.Stalled && static_cast<int32_t>(static_cast<uint32_t>(wParam) - g_Follow.StallEnd) >= 0) {
    ++g_Follow.MessagesAfterStall;
  }
  if (g_Follow.Arrivals.size() < g_Follow.Arrivals.capacity()) {
    g_Follow.Arrivals.emplace_back(static_cast<uint32_t>(wParam), now.QuadPart);
  }
  Drain(reinterpret_cast<HCTX>(lParam));
  return 0;
}

uint32_t NewestSerial(HCTX context) {
  UINT oldest = 0, newest = 0;
  g_Wintab.QueuePacketsEx(context, &oldest, &newest);
  return newest;
}

int FollowProgram(const wchar_t* readyName, const wchar_t* startName, const wchar_t* doneName, DWORD stallMs) {
  const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, readyName);
  const HANDLE start = OpenEventW(SYNCHRONIZE, FALSE, startName);
  const HANDLE done = OpenEventW(SYNCHRONIZE, FALSE, doneName);
  if (ready == nullptr || start == nullptr || done == nullptr) return 3;
  if (!g_Wintab.Load()) return 4;
  g_Follow.Fetched.reserve(1 << 16);
  g_Follow.Arrivals.reserve(1 << 16);
  const HWND window = CreateClientWindow(FollowWindowProc, L"CorvWintabFollowClient");
  const HCTX h = OpenMessageContext(window, kFollowData);
  Print("OPEN %d\n", static_cast<int>(reinterpret_cast<intptr_t>(h)));
  if (h == nullptr) return 6;
  SetEvent(ready);
  bool startSeen = false;
  for (;;) {
    const HANDLE waits[] = {done, start};
    const DWORD result = MsgWaitForMultipleObjects(startSeen ? 1 : 2, waits, FALSE, 60000, QS_ALLINPUT);
    if (result == WAIT_OBJECT_0 + 1 && !startSeen) {
      startSeen = true;
      if (stallMs > 0) {
        const uint32_t begin = NewestSerial(h);
        test::FreezeProcess(stallMs);
        g_Follow.StallEnd = NewestSerial(h);
        g_Follow.Stalled = true;
        Print("STALL %u %u\n", begin, g_Follow.StallEnd);
      }
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (result == WAIT_OBJECT_0 || result == WAIT_TIMEOUT) break;
  }
  // The notification of the last packet may still be on its way through the
  // pipe and the reader thread (slow on a loaded machine): it is counted too.
  const uint32_t newest = NewestSerial(h) - 1;
  const ULONGLONG until = GetTickCount64() + 10000;
  MSG msg;
  for (;;) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (g_Follow.AnyMessage && static_cast<int32_t>(g_Follow.LastMessage - newest) >= 0) break;
    if (GetTickCount64() >= until) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  Drain(h);
  const std::vector<uint32_t>& f = g_Follow.Fetched;
  uint32_t outOfOrder = 0;
  for (size_t i = 1; i < f.size(); ++i) outOfOrder += static_cast<int32_t>(f[i] - f[i - 1]) <= 0 ? 1 : 0;
  const uint32_t first = f.empty() ? 0 : f.front();
  const uint32_t last = f.empty() ? 0 : f.back();
  const uint32_t missing = f.empty() ? 0 : last - first + 1 - static_cast<uint32_t>(f.size());
  Print("MESSAGES %u %u\n", g_Follow.Messages, g_Follow.MessagesAfterStall);
  Print("FETCHED %zu %u %u %u %u\n", f.size(), first, last, missing, outOfOrder);
  Print("NEWEST %u\n", NewestSerial(h) - 1);
  for (const auto& arrival : g_Follow.Arrivals) Print("T %u %lld\n", arrival.first, static_cast<long long>(arrival.second));
  g_Wintab.Close(h);
  return 0;
}

// ---- proximity-reader: one packet per proximity entry ---------------------

struct ProximityReader {
  HCTX Context = nullptr;
  uint32_t Buttons = 0;
  int Downs = 0, Ups = 0, Entries = 0;
} g_Reader;

void TakeButtons(const FourUnitPacket& p) {
  const uint32_t tip = p.Buttons & 1;
  if (tip && !(g_Reader.Buttons & 1)) ++g_Reader.Downs;
  if (!tip && (g_Reader.Buttons & 1)) ++g_Reader.Ups;
  g_Reader.Buttons = p.Buttons;
}

LRESULT CALLBACK ProximityReaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WT_PROXIMITY && LOWORD(lParam) != 0) {
    // Learns the cursor from the entering packet; its buttons are not looked at.
    FourUnitPacket p = {};
    g_Wintab.PacketsGet(g_Reader.Context, 1, &p);
    ++g_Reader.Entries;
    return 0;
  }
  if (message == WT_PACKET) {
    FourUnitPacket packets[32];
    for (int n; (n = g_Wintab.PacketsGet(g_Reader.Context, 32, packets)) > 0;) {
      for (int i = 0; i < n; ++i) TakeButtons(packets[i]);
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int ReadOnProximity(const wchar_t* readyName, const wchar_t* doneName) {
  const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, readyName);
  const HANDLE done = OpenEventW(SYNCHRONIZE, FALSE, doneName);
  if (ready == nullptr || done == nullptr) return 3;
  if (!g_Wintab.Load()) return 4;
  const HWND window = CreateClientWindow(ProximityReaderProc, L"CorvWintabProximityReader");
  g_Reader.Context = OpenMessageContext(window, PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE);
  Print("OPEN %d\n", static_cast<int>(reinterpret_cast<intptr_t>(g_Reader.Context)));
  if (g_Reader.Context == nullptr) return 6;
  SetEvent(ready);
  PumpUntil(done);
  Print("STROKES %d %d %d\n", g_Reader.Downs, g_Reader.Ups, g_Reader.Entries);
  g_Wintab.Close(g_Reader.Context);
  return 0;
}

// The threads of this process.
std::vector<DWORD> ThreadIds() {
  std::vector<DWORD> ids;
  const ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return ids;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ids.push_back(entry.th32ThreadID);
  }
  return ids;
}

HANDLE g_InAlertableWait = CreateEventW(nullptr, FALSE, FALSE, nullptr);

void CALLBACK MarkAlertableWait(ULONG_PTR) { SetEvent(g_InAlertableWait); }

// Waits until a thread started since `before` (the library's reader) waits
// alertably, which it does only inside its pending read (or between tries to
// reconnect to a service that has gone): an APC queued to it runs there.
// Twice, as an APC queued before a thread has begun runs as it begins.
bool WaitForNewThreadInAlertableWait(const std::vector<DWORD>& before, DWORD timeoutMs) {
  for (int pass = 0; pass < 2; ++pass) {
    for (DWORD id : ThreadIds()) {
      if (std::find(before.begin(), before.end(), id) != before.end()) continue;
      const ScopedHandle thread(OpenThread(THREAD_SET_CONTEXT, FALSE, id));
      if (thread) QueueUserAPC(MarkAlertableWait, thread.get(), 0);
    }
    if (WaitForSingleObject(g_InAlertableWait, timeoutMs) != WAIT_OBJECT_0) return false;
  }
  return true;
}

int Unload() {
  for (int round = 0; round < 3; ++round) {
    const std::vector<DWORD> before = ThreadIds();
    if (!g_Wintab.Load()) return 4;
    const HWND window = CreateClientWindow();
    const HCTX context = OpenDrawingContext(window);
    Print("ROUND %d OPEN %d\n", round, static_cast<int>(reinterpret_cast<intptr_t>(context)));
    if (!WaitForNewThreadInAlertableWait(before, 10000)) return 8;  // the reader is now blocked in its read
    if (!FreeLibrary(g_Wintab.Module)) return 7;
    DestroyWindow(window);
  }
  Print("UNLOADED\n");
  return 0;
}

// The library is unloaded while notifications keep its pipe full, so that its
// reader never waits on an empty pipe: it must still be gone when
// FreeLibrary returns, and never run again.
int UnloadFlooded(const wchar_t* readyName, const wchar_t* goName) {
  const ScopedHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, readyName));
  const ScopedHandle go(OpenEventW(SYNCHRONIZE, FALSE, goName));
  if (!ready || !go) return 3;
  if (!g_Wintab.Load()) return 4;
  HWND window = CreateClientWindow();
  // Ten contexts: the reader posts ten messages a notification and falls
  // behind the flood.
  for (int i = 0; i < 10; ++i) {
    if (OpenDrawingContext(window) == nullptr) return 5;
  }
  SetEvent(ready.get());
  if (WaitForSingleObject(go.get(), 20000) != WAIT_OBJECT_0) return 6;
  Sleep(200);  // the reader is busy with the flood
  const ULONGLONG start = GetTickCount64();
  if (!FreeLibrary(g_Wintab.Module)) return 7;
  Print("UNLOAD %llu\n", GetTickCount64() - start);
  DestroyWindow(window);
  // A reader left running in the unloaded library would crash the process now.
  const ULONGLONG until = GetTickCount64() + 500;
  while (GetTickCount64() < until) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
  if (!g_Wintab.Load()) return 8;
  window = CreateClientWindow();
  Print("OPEN %d\n", static_cast<int>(reinterpret_cast<intptr_t>(OpenDrawingContext(window))));
  return 0;
}

// The reader is held (as a thread the system does not schedule for seconds
// would be) while the library unloads: the unload gives up waiting for it,
// and the reader must not run into unloaded code when it goes on. The
// library then loads again as a fresh copy and delivers to a new context.
int UnloadStuck(const wchar_t* heldName, const wchar_t* goName, const wchar_t* reloadedName, const wchar_t* doneName) {
  const ScopedHandle heldEvent(OpenEventW(EVENT_MODIFY_STATE, FALSE, heldName));
  const ScopedHandle go(OpenEventW(SYNCHRONIZE, FALSE, goName));
  const ScopedHandle reloaded(OpenEventW(EVENT_MODIFY_STATE, FALSE, reloadedName));
  const ScopedHandle done(OpenEventW(SYNCHRONIZE, FALSE, doneName));
  if (!heldEvent || !go || !reloaded || !done) return 3;
  const std::vector<DWORD> before = ThreadIds();
  if (!g_Wintab.Load()) return 4;
  HWND window = CreateClientWindow();
  if (OpenDrawingContext(window) == nullptr) return 5;
  if (!WaitForNewThreadInAlertableWait(before, 10000)) return 8;
  std::vector<ScopedHandle> held;
  for (DWORD id : ThreadIds()) {
    if (std::find(before.begin(), before.end(), id) != before.end()) continue;
    ScopedHandle thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, id));
    if (thread && SuspendThread(thread.get()) != static_cast<DWORD>(-1)) held.push_back(std::move(thread));
  }
  if (held.empty()) return 9;
  SetEvent(heldEvent.get());
  if (WaitForSingleObject(go.get(), 20000) != WAIT_OBJECT_0) return 6;
  if (!FreeLibrary(g_Wintab.Module)) return 7;
  DestroyWindow(window);
  for (const ScopedHandle& thread : held) ResumeThread(thread.get());
  const ULONGLONG until = GetTickCount64() + 500;
  while (GetTickCount64() < until) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
  Print("ALIVE\n");
  Print("LOADED %d\n", GetModuleHandleW(L"Wintab32.dll") != nullptr ? 1 : 0);
  if (!g_Wintab.Load()) return 10;
  window = CreateClientWindow();
  g_Context = OpenDrawingContext(window);
  Print("OPEN %d\n", static_cast<int>(reinterpret_cast<intptr_t>(g_Context)));
  if (g_Context == nullptr) return 11;
  SetEvent(reloaded.get());
  PumpUntil(done.get());
  return 0;
}

// A program that only asks whether a tablet is there loads the library and
// frees it at once, often before the reader thread the load started has
// begun. Then a program that draws loads it again.
int QuickFree(const wchar_t* readyName, const wchar_t* doneName) {
  const ScopedHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, readyName));
  const ScopedHandle done(OpenEventW(SYNCHRONIZE, FALSE, doneName));
  if (!ready || !done) return 3;
  const std::vector<DWORD> before = ThreadIds();
  for (int round = 0; round < 6; ++round) {
    if (!g_Wintab.Load()) return 4;
    if (g_Wintab.InfoW(0, 0, nullptr) == 0) return 5;
    LARGE_INTEGER start, end, frequency;
    QueryPerformanceCounter(&start);
    if (!FreeLibrary(g_Wintab.Module)) return 7;
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    Print("FREE %d %lld\n", round, static_cast<long long>((end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart));
  }
  // Threads that end do so once the loader lock is free; held ones stay.
  size_t left = 0;
  for (int tries = 0; tries < 100; ++tries) {
    left = 0;
    for (DWORD id : ThreadIds()) left += std::find(before.begin(), before.end(), id) == before.end() ? 1 : 0;
    if (left == 0) break;
    Sleep(100);
  }
  Print("LEFT %zu\n", left);
  if (!g_Wintab.Load()) return 8;
  const HWND window = CreateClientWindow(QuickFreeWindowProc, L"CorvWintabQuickFreeClient");
  g_Context = OpenDrawingContext(window);
  Print("OPEN %d\n", static_cast<int>(reinterpret_cast<intptr_t>(g_Context)));
  if (g_Context == nullptr) return 6;
  SetEvent(ready.get());
  PumpUntil(done.get());
  return 0;
}


// Points every import slot of module that holds original at replacement.
bool PatchImports(HMODULE module, void* original, void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(module);
  const auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  bool patched = false;
  for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name != 0; ++d) {
    for (auto* slot = reinterpret_cast<void**>(base + d->FirstThunk); *slot != nullptr; ++slot) {
      if (*slot != original) continue;
      DWORD protection = 0;
      VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
      *slot = replacement;
      VirtualProtect(slot, sizeof *slot, protection, &protection);
      patched = true;
    }
  }
  return patched;
}

struct HeldClose {
  decltype(&CloseHandle) Real = nullptr;  // set once the library is to be patched
  std::atomic<bool> Patched{false};
  DWORD MainThread = 0;
  HANDLE Pipe = nullptr;
  HANDLE Reused = nullptr;  // an event that took the pipe's handle value
  HANDLE Held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE Never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::vector<HANDLE> Spare;  // events that took lower free values
} g_HeldClose;

// The library's CloseHandle: the reader's close of its pipe closes it, lets
// this process take the value again, and never returns (nor runs APCs).
BOOL WINAPI CloseHandleHeldOnPipe(HANDLE handle) {
  if (handle != g_HeldClose.Pipe || GetCurrentThreadId() == g_HeldClose.MainThread) return g_HeldClose.Real(handle);
  const BOOL closed = g_HeldClose.Real(handle);
  for (int i = 0; closed && i < 256; ++i) {
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event == handle) {
      g_HeldClose.Reused = event;
      break;
    }
    g_HeldClose.Spare.push_back(event);
  }
  SetEvent(g_HeldClose.Held);
  WaitForSingleObject(g_HeldClose.Never, INFINITE);
  return closed;
}

// Runs on every new thread, under the loader lock, before its start routine.
// The reader's loop fetches CloseHandle from the import table once, as it
// starts: patched any later, its close would bypass the patch.
void NTAPI PatchOnThreadAttach(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_THREAD_ATTACH || g_HeldClose.Real == nullptr) return;
  const HMODULE library = GetModuleHandleW(L"Wintab32.dll");
  if (library != nullptr && PatchImports(library, reinterpret_cast<void*>(g_HeldClose.Real),
                                         reinterpret_cast<void*>(&CloseHandleHeldOnPipe))) {
    g_HeldClose.Patched.store(true);
  }
}
extern "C" __attribute__((section(".CRT$XLY"), used)) const PIMAGE_TLS_CALLBACK g_PatchOnThreadAttach =
    PatchOnThreadAttach;

// The client end of the library's pipe: this process's only pipe handle.
HANDLE FindPipeHandle() {
  for (uintptr_t value = 4; value < 0x10000; value += 4) {
    const HANDLE h = reinterpret_cast<HANDLE>(value);
    DWORD flags = 0;
    if (GetHandleInformation(h, &flags) && GetFileType(h) == FILE_TYPE_PIPE) return h;
  }
  return nullptr;
}

int UnloadHeldInClose() {
  g_HeldClose.MainThread = GetCurrentThreadId();
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  g_HeldClose.Real = reinterpret_cast<decltype(&CloseHandle)>(reinterpret_cast<void*>(GetProcAddress(kernel32, "CloseHandle")));
  if (g_HeldClose.Real == nullptr || !g_Wintab.Load()) return 4;
  g_HeldClose.Pipe = FindPipeHandle();
  if (g_HeldClose.Pipe == nullptr) return 5;
  // The reader's thread attach patches the library; it may not have run yet.
  for (int tries = 0; tries < 200 && !g_HeldClose.Patched.load(); ++tries) Sleep(50);
  if (!g_HeldClose.Patched.load()) return 6;
  // The reader's read fails as when the service goes: it closes its pipe.
  // Again until it does (a cancel may come before its read has begun).
  bool held = false;
  for (int tries = 0; tries < 200 && !held; ++tries) {
    CancelIoEx(g_HeldClose.Pipe, nullptr);
    held = WaitForSingleObject(g_HeldClose.Held, 100) == WAIT_OBJECT_0;
  }
  if (!held) return 8;
  Print("REUSED %d\n", g_HeldClose.Reused != nullptr ? 1 : 0);
  if (!FreeLibrary(g_Wintab.Module)) return 7;
  DWORD flags = 0;
  Print("%s\n", GetHandleInformation(g_HeldClose.Reused, &flags) ? "INTACT" : "CLOSED");
  return 0;
}

// ---- another program's changes to this program's context -----------------

template <typename Fn>
Fn WintabExport(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(g_Wintab.Module, name)));
}

int CloseContext(const wchar_t* handle) {
  if (!g_Wintab.Load()) return 4;
  const BOOL closed = g_Wintab.Close(reinterpret_cast<HCTX>(static_cast<intptr_t>(_wtoi(handle))));
  Print("CLOSE %d\n", closed);
  return 0;
}

constexpr size_t kGuardBytes = 1024;
constexpr uint8_t kGuard = 0xCD;

// Gets 8 packets of `units` 32-bit units each into a buffer of just that
// size, followed by guard bytes; prints how many came, how many guard bytes
// changed, and the units.
void GetEightPackets(HCTX h, size_t units) {
  std::vector<uint8_t> buffer(8 * units * 4 + kGuardBytes, kGuard);
  const int got = g_Wintab.PacketsGet(h, 8, buffer.data());
  const size_t changed = static_cast<size_t>(
      std::count_if(buffer.end() - kGuardBytes, buffer.end(), [](uint8_t b) { return b != kGuard; }));
  std::string values;
  for (int i = 0; i < got * static_cast<int>(units); ++i) {
    uint32_t v = 0;
    std::memcpy(&v, buffer.data() + 4 * i, 4);
    values += " " + std::to_string(v);
  }
  Print("GOT %d GUARD %zu VALUES%s\n", got, changed, values.c_str());
}

int SmallPackets(const wchar_t* readyName, const wchar_t* playedName, const wchar_t* changedName,
                 const wchar_t* playedAgainName) {
  const ScopedHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, readyName));
  const ScopedHandle played(OpenEventW(SYNCHRONIZE, FALSE, playedName));
  const ScopedHandle changed(OpenEventW(EVENT_MODIFY_STATE, FALSE, changedName));
  const ScopedHandle playedAgain(OpenEventW(SYNCHRONIZE, FALSE, playedAgainName));
  if (!ready || !played || !changed || !playedAgain) return 3;
  if (!g_Wintab.Load()) return 4;
  const auto getA = WintabExport<decltype(&WTGetA)>("WTGetA");
  const auto setA = WintabExport<decltype(&WTSetA)>("WTSetA");
  if (getA == nullptr || setA == nullptr) return 4;
  const HWND window = CreateClientWindow(DefWindowProcW, L"CorvWintabSmallPackets");
  LOGCONTEXTA context = {};
  if (g_Wintab.InfoA(WTI_DEFSYSCTX, 0, &context) != sizeof context) return 5;
  context.lcPktData = PK_X;
  context.lcPktMode = 0;
  context.lcOutOrgX = context.lcOutOrgY = 0;
  context.lcOutExtX = 50000;
  context.lcOutExtY = 30000;
  const HCTX h = g_Wintab.OpenA(window, &context, TRUE);
  Print("OPEN %d\n", static_cast<int>(reinterpret_cast<intptr_t>(h)));
  if (h == nullptr) return 6;
  SetEvent(ready.get());
  if (WaitForSingleObject(played.get(), 30000) != WAIT_OBJECT_0) return 7;
  GetEightPackets(h, 1);

  // The program that opened the context changes its own layout.
  LOGCONTEXTA own = {};
  const BOOL got = getA(h, &own);
  own.lcPktData = PK_X | PK_Y;
  Print("SET %d %d\n", got, setA(h, &own));
  SetEvent(changed.get());
  if (WaitForSingleObject(playedAgain.get(), 30000) != WAIT_OBJECT_0) return 8;
  GetEightPackets(h, 2);
  g_Wintab.Close(h);
  return 0;
}

// ---- fault-parked: calls that fault on the caller's own memory -----------

// A pointer no program can use.
void* const kBadPointer = reinterpret_cast<void*>(0x10);

struct FaultingCalls {
  HCTX Context = nullptr;
  HWND Window = nullptr;
  DWORD Thread = 0;  // the thread making the call
  HANDLE Parked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE Unpark = CreateEventW(nullptr, TRUE, FALSE, nullptr);
} g_Faulting;

// The calling thread's access violation: the thread stays, holding whatever
// it holds, as under a crash reporter writing its dump or in a program that
// catches the fault, until it is let go. Then it ends, abandoning what it held.
LONG CALLBACK ParkFaultingThread(EXCEPTION_POINTERS* fault) {
  if (fault->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || GetCurrentThreadId() != g_Faulting.Thread) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  SetEvent(g_Faulting.Parked);
  WaitForSingleObject(g_Faulting.Unpark, INFINITE);
  ExitThread(0);
}

// The newest queued packet's serial.
UINT NewestQueued() {
  UINT oldest = 0;
  UINT next = 0;
  g_Wintab.QueuePacketsEx(g_Faulting.Context, &oldest, &next);
  return next - 1;
}

// Makes the named call with a bad pointer; its result when it returns.
long long FaultingCall(const std::wstring& call) {
  const HCTX h = g_Faulting.Context;
  int copied = 0;
  FourUnitPacket packets[4] = {};
  if (call == L"packets-get") return g_Wintab.PacketsGet(h, 5, kBadPointer);
  if (call == L"packets-peek") return g_Wintab.PacketsPeek(h, 5, kBadPointer);
  if (call == L"packet") return g_Wintab.Packet(h, NewestQueued(), kBadPointer);
  if (call == L"data-get") return g_Wintab.DataGet(h, NewestQueued(), NewestQueued(), 1, kBadPointer, &copied);
  if (call == L"data-peek") return g_Wintab.DataPeek(h, NewestQueued(), NewestQueued(), 1, kBadPointer, &copied);
  if (call == L"data-peek-copied") {
    return g_Wintab.DataPeek(h, NewestQueued(), NewestQueued(), 1, packets, static_cast<LPINT>(kBadPointer));
  }
  if (call == L"open-a") {
    return reinterpret_cast<intptr_t>(g_Wintab.OpenA(g_Faulting.Window, static_cast<LPLOGCONTEXTA>(kBadPointer), TRUE));
  }
  if (call == L"open-w") {
    return reinterpret_cast<intptr_t>(g_Wintab.OpenW(g_Faulting.Window, static_cast<LPLOGCONTEXTW>(kBadPointer), TRUE));
  }
  if (call == L"get-a") return g_Wintab.GetA(h, static_cast<LPLOGCONTEXTA>(kBadPointer));
  if (call == L"get-w") return g_Wintab.GetW(h, static_cast<LPLOGCONTEXTW>(kBadPointer));
  if (call == L"set-a") return g_Wintab.SetA(h, static_cast<LPLOGCONTEXTA>(kBadPointer));
  if (call == L"set-w") return g_Wintab.SetW(h, static_cast<LPLOGCONTEXTW>(kBadPointer));
  if (call == L"info-a") return g_Wintab.InfoA(WTI_DEFCONTEXT, 0, kBadPointer);
  if (call == L"info-w") return g_Wintab.InfoW(WTI_DEFCONTEXT, 0, kBadPointer);
  return -1000;
}

struct CallOnThread {
  std::wstring Call;
  long long Result = 0;
};

DWORD WINAPI RunFaultingCall(void* parameter) {
  auto* run = static_cast<CallOnThread*>(parameter);
  run->Result = FaultingCall(run->Call);
  return 0;
}

// Starts the call on a thread of its own; reports PARKED <call> once it
// faulted and its thread is parked, RETURNED <call> <result> when it
// returned, STUCK <call> when it did neither. Null when the thread could not start.
HANDLE StartFaultingCall(CallOnThread& run) {
  ResetEvent(g_Faulting.Parked);
  ResetEvent(g_Faulting.Unpark);
  const HANDLE thread = CreateThread(nullptr, 0, RunFaultingCall, &run, CREATE_SUSPENDED, &g_Faulting.Thread);
  if (thread == nullptr) return nullptr;
  ResumeThread(thread);
  const HANDLE parkedOrReturned[] = {g_Faulting.Parked, thread};
  const DWORD result = WaitForMultipleObjects(2, parkedOrReturned, FALSE, 10000);
  if (result == WAIT_OBJECT_0) {
    Print("PARKED %ls\n", run.Call.c_str());
  } else if (result == WAIT_OBJECT_0 + 1) {
    Print("RETURNED %ls %lld\n", run.Call.c_str(), run.Result);
  } else {
    Print("STUCK %ls\n", run.Call.c_str());
  }
  return thread;
}

// Each call reported as it was parked or returned, then let go at release.
int FaultParked(const wchar_t* goName, const wchar_t* reportedName, const wchar_t* releaseName, int callCount,
                wchar_t** calls) {
  const ScopedHandle go(OpenEventW(SYNCHRONIZE, FALSE, goName));
  const ScopedHandle reported(OpenEventW(EVENT_MODIFY_STATE, FALSE, reportedName));
  const ScopedHandle release(OpenEventW(SYNCHRONIZE, FALSE, releaseName));
  if (!go || !reported || !release) return 3;
  if (!g_Wintab.Load()) return 4;
  g_Faulting.Window = CreateClientWindow();
  g_Faulting.Context = OpenMessageContext(g_Faulting.Window, PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE);
  Print("OPEN %d\n", static_cast<int>(reinterpret_cast<intptr_t>(g_Faulting.Context)));
  if (g_Faulting.Context == nullptr) return 6;
  if (AddVectoredExceptionHandler(1, ParkFaultingThread) == nullptr) return 5;
  SetEvent(reported.get());  // packets played from now on are queued for the context
  for (int i = 0; i < callCount; ++i) {
    if (WaitForSingleObject(go.get(), 30000) != WAIT_OBJECT_0) return 7;
    CallOnThread run;
    run.Call = calls[i];
    const ScopedHandle thread(StartFaultingCall(run));
    if (!thread) return 8;
    SetEvent(reported.get());
    if (WaitForSingleObject(release.get(), 30000) != WAIT_OBJECT_0) return 9;
    SetEvent(g_Faulting.Unpark);
    if (WaitForSingleObject(thread.get(), 10000) != WAIT_OBJECT_0) return 10;
  }
  g_Wintab.Close(g_Faulting.Context);
  return 0;
}

DWORD WINAPI AskDefaultContext(void* size) {
  LOGCONTEXTW context = {};
  *static_cast<UINT*>(size) = g_Wintab.InfoW(WTI_DEFCONTEXT, 0, &context);
  return 0;
}

// A query faulting on its buffer while its thread lives on: another thread
// of the same program asks too. Reports ANSWERED <size> when that returned
// within 5 s, WAITING when it did not.
int InfoFaultParked(const wchar_t* call) {
  if (!g_Wintab.Load()) return 4;
  if (AddVectoredExceptionHandler(1, ParkFaultingThread) == nullptr) return 5;
  CallOnThread run;
  run.Call = call;
  const ScopedHandle faulting(StartFaultingCall(run));
  if (!faulting) return 8;
  UINT size = 0;
  const ScopedHandle asking(CreateThread(nullptr, 0, AskDefaultContext, &size, 0, nullptr));
  if (!asking) return 9;
  if (WaitForSingleObject(asking.get(), 5000) == WAIT_OBJECT_0) {
    Print("ANSWERED %u\n", size);
  } else {
    Print("WAITING\n");
  }
  SetEvent(g_Faulting.Unpark);
  WaitForSingleObject(faulting.get(), 10000);
  // A thread still waiting would wait for good: the process ends without it.
  ExitProcess(0);
}

// ---- threads: contexts opened and closed on many threads at once ---------

struct ThreadRounds {
  std::atomic<bool> Stop{false};
  std::atomic<int> Rounds{0};
  std::atomic<int> NoPacket{0};
  std::atomic<int> Refused{0};
  std::atomic<int> NotOpened{0};
} g_Threads;

// How long a context waits for its first WT_PACKET while the pen reports
// hundreds of times a second: generous, for a loaded machine.
constexpr DWORD kThreadPacketWaitMs = 5000;

// Dispatches this thread's messages until a WT_PACKET of context h arrives
// for serial first or later (an earlier one may still be on its way to a
// context that had the same slot before); false when none came in time.
bool AwaitPacket(HCTX h, UINT first, DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WT_PACKET && reinterpret_cast<HCTX>(msg.lParam) == h &&
          static_cast<int32_t>(static_cast<UINT>(msg.wParam) - first) >= 0) {
        return true;
      }
      DispatchMessageW(&msg);
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
  }
}

DWORD WINAPI OpenWaitChangeClose(void*) {
  const HWND window = CreateClientWindow(DefWindowProcW, L"CorvWintabThreadsClient");
  LOGCONTEXTW context = {};
  if (window == nullptr || g_Wintab.InfoW(WTI_DEFSYSCTX, 0, &context) != sizeof context) {
    ++g_Threads.NotOpened;
    return 0;
  }
  context.lcOptions |= CXO_MESSAGES;
  context.lcPktData = PK_X | PK_Y;
  context.lcPktMode = 0;
  while (!g_Threads.Stop.load()) {
    const HCTX h = g_Wintab.OpenW(window, &context, TRUE);
    if (h == nullptr) {
      ++g_Threads.NotOpened;
      return 0;
    }
    UINT oldest = 0;
    UINT next = 0;
    g_Wintab.QueuePacketsEx(h, &oldest, &next);
    if (!AwaitPacket(h, next, kThreadPacketWaitMs)) {
      ++g_Threads.NoPacket;
      return 0;
    }
    LOGCONTEXTW own = {};
    g_Wintab.GetW(h, &own);
    own.lcPktData = PK_BUTTONS | PK_X | PK_Y;
    if (!g_Wintab.SetW(h, &own)) {
      ++g_Threads.Refused;
      return 0;
    }
    if (g_Threads.Stop.load()) return 0;
    g_Wintab.Close(h);
    ++g_Threads.Rounds;
  }
  return 0;
}

int OpenAndCloseOnThreads(int count, DWORD ms, const wchar_t* freedName, const wchar_t* doneName) {
  const ScopedHandle freed(OpenEventW(EVENT_MODIFY_STATE, FALSE, freedName));
  const ScopedHandle done(OpenEventW(SYNCHRONIZE, FALSE, doneName));
  if (!freed || !done || count < 1 || count > MAXIMUM_WAIT_OBJECTS) return 3;
  if (!g_Wintab.Load()) return 4;
  // Registered once, before the threads make their windows of it.
  DestroyWindow(CreateClientWindow(DefWindowProcW, L"CorvWintabThreadsClient"));
  std::vector<HANDLE> threads;
  for (int i = 0; i < count; ++i) {
    const HANDLE thread = CreateThread(nullptr, 0, OpenWaitChangeClose, nullptr, 0, nullptr);
    if (thread == nullptr) return 5;
    threads.push_back(thread);
  }
  Sleep(ms);
  g_Threads.Stop.store(true);
  const DWORD joined = WaitForMultipleObjects(static_cast<DWORD>(count), threads.data(), TRUE,
                                              kThreadPacketWaitMs + 30000);
  for (HANDLE thread : threads) CloseHandle(thread);
  if (joined != WAIT_OBJECT_0) return 6;
  Print("ROUNDS %d NOPACKET %d REFUSED %d NOTOPENED %d\n", g_Threads.Rounds.load(), g_Threads.NoPacket.load(),
        g_Threads.Refused.load(), g_Threads.NotOpened.load());
  if (!FreeLibrary(g_Wintab.Module)) return 7;
  Print("FREED\n");
  SetEvent(freed.get());
  return WaitForSingleObject(done.get(), 60000) == WAIT_OBJECT_0 ? 0 : 8;
}

// A program that loads the library only to see whether a tablet is there,
// then ends, or frees it and lives on without it.
int PresenceCheck(const wchar_t* holdName) {
  const ScopedHandle hold(holdName != nullptr ? OpenEventW(SYNCHRONIZE, FALSE, holdName) : nullptr);
  if (holdName != nullptr && !hold) return 3;
  if (!g_Wintab.Load()) {
    Print("LOAD failed %lu\n", GetLastError());
    return 4;
  }
  Print("INFO %u\n", g_Wintab.InfoW(0, 0, nullptr));
  if (!hold) return 0;
  if (!FreeLibrary(g_Wintab.Module)) return 7;
  Print("FREED\n");
  return WaitForSingleObject(hold.get(), 120000) == WAIT_OBJECT_0 ? 0 : 6;
}

int StayDrawing(const wchar_t* readyName, const wchar_t* doneName) {
  const ScopedHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, readyName));
  const ScopedHandle done(OpenEventW(SYNCHRONIZE, FALSE, doneName));
  if (!ready || !done) return 3;
  if (!g_Wintab.Load()) return 4;
  const HWND window = CreateClientWindow();
  g_Context = OpenDrawingContext(window);
  Print("OPEN %d\n", static_cast<int>(reinterpret_cast<intptr_t>(g_Context)));
  if (g_Context == nullptr) return 6;
  SetEvent(ready.get());
  const HANDLE waits[] = {done.get()};
  DWORD result = WAIT_OBJECT_0 + 1;
  while (result == WAIT_OBJECT_0 + 1) {
    result = MsgWaitForMultipleObjects(1, waits, FALSE, 180000, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  g_Wintab.Close(g_Context);
  return result == WAIT_OBJECT_0 ? 0 : 9;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc >= 4 && std::wcscmp(argv[1], L"draw") == 0) return Draw(argv[2], argv[3], true);
  if (argc >= 4 && std::wcscmp(argv[1], L"leave-open") == 0) return Draw(argv[2], argv[3], false);
  if (argc >= 2 && std::wcscmp(argv[1], L"unload") == 0) return Unload();
  if (argc >= 4 && std::wcscmp(argv[1], L"unload-flooded") == 0) return UnloadFlooded(argv[2], argv[3]);
  if (argc >= 6 && std::wcscmp(argv[1], L"unload-stuck") == 0) return UnloadStuck(argv[2], argv[3], argv[4], argv[5]);
  if (argc >= 6 && std::wcscmp(argv[1], L"follow") == 0) {
    return FollowProgram(argv[2], argv[3], argv[4], static_cast<DWORD>(_wtoi(argv[5])));
  }
  if (argc >= 4 && std::wcscmp(argv[1], L"proximity-reader") == 0) return ReadOnProximity(argv[2], argv[3]);
  if (argc >= 4 && std::wcscmp(argv[1], L"quick-free") == 0) return QuickFree(argv[2], argv[3]);
  if (argc >= 2 && std::wcscmp(argv[1], L"unload-held-close") == 0) return UnloadHeldInClose();

  if (argc >= 3 && std::wcscmp(argv[1], L"close") == 0) return CloseContext(argv[2]);
  if (argc >= 6 && std::wcscmp(argv[1], L"small-packets") == 0) {
    return SmallPackets(argv[2], argv[3], argv[4], argv[5]);
  }
  if (argc >= 5 && std::wcscmp(argv[1], L"fault-parked") == 0) {
    return FaultParked(argv[2], argv[3], argv[4], argc - 5, argv + 5);
  }
  if (argc >= 3 && std::wcscmp(argv[1], L"info-fault-parked") == 0) return InfoFaultParked(argv[2]);
  if (argc >= 6 && std::wcscmp(argv[1], L"threads") == 0) {
    return OpenAndCloseOnThreads(_wtoi(argv[2]), static_cast<DWORD>(_wtoi(argv[3])), argv[4], argv[5]);
  }
  if (argc >= 2 && std::wcscmp(argv[1], L"presence-check") == 0) return PresenceCheck(argc >= 3 ? argv[2] : nullptr);
  if (argc >= 4 && std::wcscmp(argv[1], L"stay-drawing") == 0) return StayDrawing(argv[2], argv[3]);
  return 2;
}
