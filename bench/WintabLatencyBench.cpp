// Run by hand under Wine (build/win64/bin/wintab_latency_bench.exe): how long a pen packet takes from the
// service's writer to WT_PACKET in a client window of another process, beside
// the floor of a bare pipe write plus PostMessage between two processes; then
// 1000 packets a second for 30 s to four clients, with the packets each lost.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "service/DrawingProtocol.h"
#include "wintab/WintabApi.h"
#include "wintab/core/WintabConstants.h"

using namespace corv;
using namespace corv::wintab;

namespace {

int64_t Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}
double Microseconds(int64_t ticks) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return ticks * 1e6 / static_cast<double>(f.QuadPart);
}

const wchar_t* kFloorPipe = L"\\\\.\\pipe\\CorvBenchFloor";

// ---- client side -------------------------------------------------------

std::vector<int64_t> g_Arrivals;  // by serial offset
uint32_t g_FirstSerial = 0;
HCTX g_Context = nullptr;
decltype(&WTPacket) g_Packet = nullptr;
int g_Fetched = 0;

LRESULT CALLBACK ClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WT_PACKET || message == WM_APP) {
    const int64_t now = Now();
    const uint32_t offset = static_cast<uint32_t>(wParam) - g_FirstSerial;
    if (offset < g_Arrivals.size() && g_Arrivals[offset] == 0) g_Arrivals[offset] = now;
    if (message == WT_PACKET) {
      uint32_t units[4];
      g_Fetched += g_Packet(reinterpret_cast<HCTX>(lParam), static_cast<UINT>(wParam), units) ? 1 : 0;
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND ClientWindow() {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = ClientProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"CorvBenchClient";
  RegisterClassW(&wc);
  return CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

// The floor: a reader thread that posts each 8-byte record, as the library does.
HWND g_FloorWindow = nullptr;
DWORD WINAPI FloorReader(void* pipe) {
  DrawNotification record;
  DWORD read = 0;
  while (ReadFile(pipe, &record, sizeof record, &read, nullptr) && read == sizeof record) {
    PostMessageW(g_FloorWindow, WM_APP, record.NotifySerial, 0);
  }
  return 0;
}

int Client(bool floor, uint32_t count, const wchar_t* ready, const wchar_t* done, const wchar_t* output) {
  g_Arrivals.assign(count, 0);
  const HWND window = ClientWindow();
  if (floor) {
    if (!WaitNamedPipeW(kFloorPipe, 5000)) return 3;
    HANDLE pipe = CreateFileW(kFloorPipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return 3;
    g_FloorWindow = window;
    CreateThread(nullptr, 0, FloorReader, pipe, 0, nullptr);
  } else {
    HMODULE wintab = LoadLibraryW(L"Wintab32.dll");
    if (wintab == nullptr) return 4;
    auto info = reinterpret_cast<decltype(&WTInfoA)>(reinterpret_cast<void*>(GetProcAddress(wintab, "WTInfoA")));
    auto open = reinterpret_cast<decltype(&WTOpenA)>(reinterpret_cast<void*>(GetProcAddress(wintab, "WTOpenA")));
    g_Packet = reinterpret_cast<decltype(&WTPacket)>(reinterpret_cast<void*>(GetProcAddress(wintab, "WTPacket")));
    LOGCONTEXTA context = {};
    if (info(0, 0, nullptr) == 0 || info(WTI_DEFSYSCTX, 0, &context) == 0) return 5;
    context.lcOptions |= CXO_MESSAGES;
    context.lcPktData = PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE;
    g_Context = open(window, &context, TRUE);
    if (g_Context == nullptr) return 6;
  }
  HANDLE readyEvent = OpenEventW(EVENT_MODIFY_STATE, FALSE, ready);
  HANDLE doneEvent = OpenEventW(SYNCHRONIZE, FALSE, done);
  HANDLE first = OpenEventW(SYNCHRONIZE, FALSE, (std::wstring(done) + L"First").c_str());
  SetEvent(readyEvent);
  // The first serial comes through an event the server sets after writing it down.
  WaitForSingleObject(first, INFINITE);
  HANDLE map = OpenFileMappingW(FILE_MAP_READ, FALSE, L"Local\\CorvBenchFirstSerial");
  if (map != nullptr) {
    auto* v = static_cast<const uint32_t*>(MapViewOfFile(map, FILE_MAP_READ, 0, 0, 4));
    g_FirstSerial = *v;
  }
  for (;;) {
    const DWORD r = MsgWaitForMultipleObjects(1, &doneEvent, FALSE, INFINITE, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (r == WAIT_OBJECT_0) break;
  }
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  FILE* out = _wfopen(output, L"wb");
  if (out == nullptr) return 7;
  std::fwrite(g_Arrivals.data(), sizeof(int64_t), g_Arrivals.size(), out);
  std::fwrite(&g_Fetched, sizeof g_Fetched, 1, out);
  std::fclose(out);
  return 0;
}

// ---- server side -------------------------------------------------------

struct Child {
  HANDLE Process = nullptr;
  std::wstring Output;
};

Child Spawn(const std::wstring& arguments, int index) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  Child child;
  child.Output = std::wstring(temp) + L"corv_bench_" + std::to_wstring(index) + L".bin";
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" " + arguments + L" " + child.Output;
  STARTUPINFOW startup = {sizeof startup};
  PROCESS_INFORMATION process = {};
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    child.Process = process.hProcess;
    CloseHandle(process.hThread);
  }
  return child;
}

struct RunResult {
  std::vector<std::vector<int64_t>> Arrivals;
  std::vector<int> Fetched;
};

// Writes count packets (or floor records) at the given rate to clients
// children and collects their arrival times. sent[i] is when packet i left.
RunResult Run(CDrawingProtocol* writer, HANDLE floorPipe, int clients, uint32_t count, double perSecond,
              std::vector<int64_t>& sent) {
  static int run = 0;
  ++run;
  const std::wstring tag = std::to_wstring(run);
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, (L"CorvBenchReady" + tag).c_str());
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, (L"CorvBenchDone" + tag).c_str());
  HANDLE first = CreateEventW(nullptr, TRUE, FALSE, (L"CorvBenchDone" + tag + L"First").c_str());
  HANDLE map = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4, L"Local\\CorvBenchFirstSerial");
  auto* firstSerial = static_cast<uint32_t*>(MapViewOfFile(map, FILE_MAP_WRITE, 0, 0, 4));
  std::vector<Child> children;
  for (int i = 0; i < clients; ++i) {
    ResetEvent(ready);
    const std::wstring args = std::wstring(floorPipe ? L"floor-client " : L"client ") + std::to_wstring(count) + L" " +
                              L"CorvBenchReady" + tag + L" CorvBenchDone" + tag;
    children.push_back(Spawn(args, i));
    if (floorPipe != nullptr) ConnectNamedPipe(floorPipe, nullptr);
    WaitForSingleObject(ready, 30000);
  }
  *firstSerial = writer ? LoadWriteSerial(*writer->View()) : 0;
  SetEvent(first);
  Sleep(300);
  sent.assign(count, 0);
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  const int64_t interval = static_cast<int64_t>(f.QuadPart / perSecond);
  int64_t next = Now();
  for (uint32_t i = 0; i < count; ++i) {
    while (Now() < next) {
    }
    next += interval;
    sent[i] = Now();
    if (writer != nullptr) {
      writer->WritePacket(1, WintabPacketInput{static_cast<uint8_t>(i % 2 ? 0xA1 : 0xA0),
                                               static_cast<uint16_t>(i % 50000), 15000, 100, 0, 0});
    } else {
      DrawNotification record{*firstSerial + i, 0, {0, 0, 0}};
      DWORD written = 0;
      WriteFile(floorPipe, &record, sizeof record, &written, nullptr);
    }
  }
  Sleep(1000);
  SetEvent(done);
  RunResult result;
  for (Child& child : children) {
    WaitForSingleObject(child.Process, 60000);
    std::vector<int64_t> arrivals(count, 0);
    int fetched = 0;
    if (FILE* in = _wfopen(child.Output.c_str(), L"rb")) {
      std::fread(arrivals.data(), sizeof(int64_t), count, in);
      std::fread(&fetched, sizeof fetched, 1, in);
      std::fclose(in);
    }
    DeleteFileW(child.Output.c_str());
    CloseHandle(child.Process);
    result.Arrivals.push_back(arrivals);
    result.Fetched.push_back(fetched);
  }
  UnmapViewOfFile(firstSerial);
  CloseHandle(map);
  CloseHandle(ready);
  CloseHandle(done);
  CloseHandle(first);
  return result;
}

void Report(const char* name, const RunResult& result, const std::vector<int64_t>& sent) {
  std::vector<double> latencies;
  for (const auto& arrivals : result.Arrivals) {
    for (size_t i = 0; i < arrivals.size(); ++i) {
      if (arrivals[i] != 0) latencies.push_back(Microseconds(arrivals[i] - sent[i]));
    }
  }
  std::sort(latencies.begin(), latencies.end());
  if (latencies.empty()) {
    std::printf("%s: nothing arrived\n", name);
    return;
  }
  std::printf("%s: %zu samples, median %.0f us, 99th percentile %.0f us\n", name, latencies.size(),
              latencies[latencies.size() / 2], latencies[latencies.size() * 99 / 100]);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc >= 6 && (std::wstring(argv[1]) == L"client" || std::wstring(argv[1]) == L"floor-client")) {
    return Client(std::wstring(argv[1]) == L"floor-client", static_cast<uint32_t>(_wtoi(argv[2])), argv[3], argv[4],
                  argv[5]);
  }
  // The clients (this program again) load our library by name; Wine would
  // prefer its own without this per-program setting.
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\wintab_latency_bench.exe\\DllOverrides", 0,
                      nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
    const wchar_t value[] = L"native";
    RegSetValueExW(key, L"wintab32", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
    RegCloseKey(key);
  }
  CDrawingProtocol writer;
  if (!writer.CreateDrawProtocolMap() || !writer.Start()) {
    std::printf("cannot create the Wintab link\n");
    return 1;
  }
  std::vector<int64_t> sent;
  const uint32_t latencySamples = 2000;
  RunResult packets = Run(&writer, nullptr, 1, latencySamples, 200, sent);
  Report("report to WT_PACKET in another process", packets, sent);

  HANDLE floorPipe = CreateNamedPipeW(kFloorPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 0, 0,
                                      0, nullptr);
  RunResult floor = Run(nullptr, floorPipe, 1, latencySamples, 200, sent);
  Report("floor: pipe write + PostMessage", floor, sent);
  CloseHandle(floorPipe);

  const uint32_t sustained = 30000;
  RunResult load = Run(&writer, nullptr, 4, sustained, 1000, sent);
  Report("1000 packets/s to four clients", load, sent);
  for (size_t c = 0; c < load.Arrivals.size(); ++c) {
    uint32_t arrived = 0;
    for (int64_t t : load.Arrivals[c]) arrived += t != 0 ? 1 : 0;
    std::printf("client %zu: %u of %u WT_PACKET messages, %d packets fetched, %u lost\n", c + 1, arrived, sustained,
                load.Fetched[c], sustained - static_cast<uint32_t>(load.Fetched[c]));
  }
  return 0;
}
