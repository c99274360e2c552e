// Run by hand under Wine (build/win64/bin/wintab_latency_bench.exe [--seconds N] [--samples N]
// [--service <another build's CorvennaScripted.exe>] [--rounds N] [label=<CorvennaScripted.exe> ...]):
//
//  1. how long a pen report played into the scripted-tablet service
//     (CorvennaScripted.exe, its own process) takes to arrive as WT_PACKET in
//     a client window of a third process, median and 99th percentile;
//  2. beside it, the floors: a bare named-pipe write plus PostMessage between
//     two processes, and the same with a relay process between them (pipe
//     write, relay, pipe write, PostMessage: the hops of the scripted path);
//  3. 1000 reports a second for 30 s (--seconds) played into the service,
//     with four Wintab clients, and the packets each client lost;
//  4. 1000 reports a second for 8 s with four clients that freeze (every
//     thread, the library's reader too) for 100 ms, 300 ms, 1 s and 5 s one
//     second in, and a fifth that keeps up: what each got after its pause,
//     and the fifth's latency before and during the pauses.
//
// With label=path arguments only the latency of step 1 is measured, for each
// of the given builds in turn (each with the Wintab32.dll beside its service),
// --rounds times over, interleaved, so that two builds compare in one run
// under the same machine load; the floors are measured once between them.
//
// Clients are this program again ("client ..." / "floor-client ..."), each
// with a message-only window; arrival times are taken with the performance
// counter in the window procedure and compared with the time taken just
// before the request that carried the report.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "service/wintablink/DrawingProtocol.h"
#include "tests/support/ProcessFreeze.h"
#include "tests/support/ScriptedService.h"
#include "tests/xml/TempFolder.h"
#include "wintab/WintabApi.h"
#include "wintab/core/WintabConstants.h"

using namespace corv;
using namespace corv::wintab;
using corv::testing::ScriptedService;
using corv::testing::ScriptedTablet;

namespace {

int64_t Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}
int64_t Frequency() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return f.QuadPart;
}
double Microseconds(int64_t ticks) { return ticks * 1e6 / static_cast<double>(Frequency()); }

const wchar_t* kFloorPipe = L"\\\\.\\pipe\\CorvBenchFloor";
// Our library under a name of its own: Wine prefers its built-in wintab32 for
// the module name "wintab32", whatever the path.
const wchar_t* kLibraryCopy = L"wintab32_latency_bench.dll";
const char* kTabletName = "pen";

// Settings of the hid2 family's tablet: pen (absolute) mode, mouse path.
const char* kConfig =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config><QZ_6A1D_0003>"
    "<WindowsInk>0</WindowsInk><ScreenId>0</ScreenId><TabletMonitorNumber>0</TabletMonitorNumber>"
    "<WorkOrientation>0</WorkOrientation><TabletWorkMode>1</TabletWorkMode><MouseRate>4</MouseRate>"
    "<AntiAliasing>0</AntiAliasing><PenInfo><PressureLeft>0</PressureLeft><PressureMiddleX>0.5</PressureMiddleX>"
    "<PressureMiddleY>0.5</PressureMiddleY><PressureRight>1</PressureRight></PenInfo>"
    "<ScreenMap><left>0</left><top>0</top><right>1920</right><bottom>1080</bottom></ScreenMap>"
    "<WorkArea><left>0</left><top>0</top><right>32767</right><bottom>20000</bottom></WorkArea>"
    "</QZ_6A1D_0003></Config>\n";

std::wstring EventName(const std::wstring& kind, const std::wstring& tag, int index) {
  return L"CorvBench" + kind + tag + L"_" + std::to_wstring(index);
}

// ---- client side -------------------------------------------------------

struct Arrival {
  uint32_t Serial;
  uint32_t Fetched;  // WTPacket returned the packet (always 1 for the floor)
  int64_t Time;
};

std::vector<Arrival> g_Arrivals;
decltype(&WTPacket) g_Packet = nullptr;
HANDLE g_FirstEvent = nullptr;

LRESULT CALLBACK ClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WT_PACKET || message == WM_APP) {
    const int64_t now = Now();
    uint32_t fetched = 1;
    if (message == WT_PACKET) {
      uint32_t units[4];
      fetched = g_Packet(reinterpret_cast<HCTX>(lParam), static_cast<UINT>(wParam), units) ? 1 : 0;
    }
    g_Arrivals.push_back(Arrival{static_cast<uint32_t>(wParam), fetched, now});
    if (g_Arrivals.size() == 1) SetEvent(g_FirstEvent);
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

// The two-hop floor: a process of its own between the bench and the client,
// as the service stands between the bench's control pipe and the client's
// notification pipe. It reads each record from the bench's pipe and writes
// it to the client's ("floor-relay").
const wchar_t* kRelayPipe = L"\\\\.\\pipe\\CorvBenchFloorRelay";

int Relay() {
  HANDLE out = CreateNamedPipeW(kRelayPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 0, 0, 0,
                                nullptr);
  if (out == INVALID_HANDLE_VALUE) return 3;
  if (!WaitNamedPipeW(kFloorPipe, 5000)) return 3;
  HANDLE in = CreateFileW(kFloorPipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return 3;
  if (!ConnectNamedPipe(out, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return 3;
  DrawNotification record;
  DWORD read = 0, written = 0;
  while (ReadFile(in, &record, sizeof record, &read, nullptr) && read == sizeof record) {
    if (!WriteFile(out, &record, sizeof record, &written, nullptr)) break;
  }
  return 0;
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

int Client(bool floor, const wchar_t* floorPipe, const std::wstring& tag, int index, DWORD stallMs,
           const wchar_t* output) {
  g_Arrivals.reserve(1 << 16);
  g_FirstEvent = OpenEventW(EVENT_MODIFY_STATE, FALSE, EventName(L"First", tag, index).c_str());
  const HWND window = ClientWindow();
  if (floor) {
    // The relay's pipe appears once the relay has started.
    for (int tries = 0; tries < 100 && !WaitNamedPipeW(floorPipe, 100); ++tries) Sleep(50);
    HANDLE pipe = CreateFileW(floorPipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return 3;
    g_FloorWindow = window;
    CreateThread(nullptr, 0, FloorReader, pipe, 0, nullptr);
  } else {
    const std::wstring library = ScriptedService::ProgramFolder() + kLibraryCopy;
    HMODULE wintab = LoadLibraryW(library.c_str());
    if (wintab == nullptr) return 4;
    auto info = reinterpret_cast<decltype(&WTInfoA)>(reinterpret_cast<void*>(GetProcAddress(wintab, "WTInfoA")));
    auto open = reinterpret_cast<decltype(&WTOpenA)>(reinterpret_cast<void*>(GetProcAddress(wintab, "WTOpenA")));
    g_Packet = reinterpret_cast<decltype(&WTPacket)>(reinterpret_cast<void*>(GetProcAddress(wintab, "WTPacket")));
    if (info == nullptr || open == nullptr || g_Packet == nullptr) return 4;
    LOGCONTEXTA context = {};
    if (info(0, 0, nullptr) == 0 || info(WTI_DEFSYSCTX, 0, &context) == 0) return 5;
    context.lcOptions |= CXO_MESSAGES;
    context.lcPktData = PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE;
    if (open(window, &context, TRUE) == nullptr) return 6;
  }
  HANDLE readyEvent = OpenEventW(EVENT_MODIFY_STATE, FALSE, EventName(L"Ready", tag, index).c_str());
  HANDLE doneEvent = OpenEventW(SYNCHRONIZE, FALSE, (L"CorvBenchDone" + tag).c_str());
  HANDLE stallEvent = OpenEventW(SYNCHRONIZE, FALSE, (L"CorvBenchStall" + tag).c_str());
  if (readyEvent == nullptr || doneEvent == nullptr || g_FirstEvent == nullptr) return 8;
  SetEvent(readyEvent);
  const HANDLE waits[] = {doneEvent, stallEvent};
  DWORD waitCount = stallMs > 0 && stallEvent != nullptr ? 2 : 1;
  for (;;) {
    const DWORD r = MsgWaitForMultipleObjects(waitCount, waits, FALSE, INFINITE, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0 + 1 && waitCount == 2) {
      test::FreezeProcess(stallMs);
      waitCount = 1;
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (r == WAIT_OBJECT_0) break;
  }
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  FILE* out = _wfopen(output, L"wb");
  if (out == nullptr) return 7;
  std::fwrite(g_Arrivals.data(), sizeof(Arrival), g_Arrivals.size(), out);
  std::fclose(out);
  return 0;
}

// ---- bench side --------------------------------------------------------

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
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    child.Process = process.hProcess;
    CloseHandle(process.hThread);
  }
  return child;
}

// One client's view of a run: for each report (by index), when its packet
// arrived (0: never) and whether WTPacket returned it.
struct ClientResult {
  bool Started = false;
  uint32_t Messages = 0;  // messages for the measured reports
  uint32_t Fetched = 0;   // of those, packets WTPacket returned
  std::vector<int64_t> Arrivals;
};

// What a run sends: a warm-up item, then items 0..count-1.
class Source {
 public:
  virtual ~Source() = default;
  virtual bool WarmUp() = 0;
  // Sends the items from first up to (not including) due; returns how many were sent.
  virtual uint32_t Send(uint32_t first, uint32_t due) = 0;
  // After the last item: waits until the receiving end has taken everything.
  virtual void Finish() {}
};

struct Run {
  std::vector<ClientResult> Clients;
  std::vector<int64_t> Sent;
  int64_t Started = 0, Ended = 0, Drained = 0, StallSet = 0;
  uint32_t Requests = 0, Batches = 0, LargestBatch = 0;  // Batches: requests with more than one item
};

// Starts the clients, sends count items at perSecond through the source (every
// item that is due goes in one request, so a source slower than the rate
// batches), then collects what the clients saw.
// Clients with a pause in stalls freeze for it once item stallAt is sent.
Run Measure(Source& source, bool floor, HANDLE floorPipe, int clients, uint32_t count, double perSecond,
            uint32_t maxBatch, const std::vector<DWORD>& stalls = {}, uint32_t stallAt = UINT32_MAX,
            bool relayed = false) {
  static int runNumber = 0;
  const std::wstring tag = std::to_wstring(++runNumber);
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, (L"CorvBenchDone" + tag).c_str());
  HANDLE stall = CreateEventW(nullptr, TRUE, FALSE, (L"CorvBenchStall" + tag).c_str());
  std::vector<HANDLE> ready, first;
  std::vector<Child> children;
  Child relayChild;
  Run run;
  run.Clients.resize(clients);
  for (int i = 0; i < clients; ++i) {
    ready.push_back(CreateEventW(nullptr, TRUE, FALSE, EventName(L"Ready", tag, i).c_str()));
    first.push_back(CreateEventW(nullptr, TRUE, FALSE, EventName(L"First", tag, i).c_str()));
    const DWORD stallMs = static_cast<size_t>(i) < stalls.size() ? stalls[i] : 0;
    if (relayed && i == 0) {
      // The relay connects to the bench's pipe, the client to the relay's.
      children.push_back(Spawn(L"floor-relay", 100));
      if (floorPipe != nullptr) ConnectNamedPipe(floorPipe, nullptr);
      relayChild = children.back();
      children.pop_back();
    }
    const wchar_t* kind = floor ? (relayed ? L"floor2-client " : L"floor-client ") : L"client ";
    children.push_back(Spawn(kind + tag + L" " + std::to_wstring(i) + L" " + std::to_wstring(stallMs), i));
    if (floorPipe != nullptr && !relayed) ConnectNamedPipe(floorPipe, nullptr);
    const HANDLE waits[] = {ready[i], children[i].Process};
    run.Clients[i].Started = children[i].Process != nullptr &&
                             WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
    if (!run.Clients[i].Started) std::printf("client %d did not start\n", i + 1);
  }
  // A warm-up item that every client must see before the measured ones: its
  // serial is the base the measured items are counted from.
  source.WarmUp();
  for (int i = 0; i < clients; ++i) {
    if (run.Clients[i].Started && WaitForSingleObject(first[i], 10000) != WAIT_OBJECT_0) {
      std::printf("client %d: the warm-up packet did not arrive\n", i + 1);
    }
  }
  Sleep(200);

  run.Sent.assign(count, 0);
  const int64_t interval = static_cast<int64_t>(Frequency() / perSecond);
  run.Started = Now();
  uint32_t next = 0;
  while (next < count) {
    const int64_t now = Now();
    uint32_t due = static_cast<uint32_t>(std::min<int64_t>(count, (now - run.Started) / interval + 1));
    if (due <= next) continue;
    due = std::min(due, next + maxBatch);
    const uint32_t sent = source.Send(next, due);
    if (sent == 0) {
      std::printf("sending failed at item %u\n", next);
      break;
    }
    for (uint32_t i = next; i < next + sent; ++i) run.Sent[i] = now;
    if (next <= stallAt && next + sent > stallAt) {
      run.StallSet = Now();
      SetEvent(stall);
    }
    ++run.Requests;
    run.Batches += sent > 1 ? 1 : 0;
    run.LargestBatch = std::max(run.LargestBatch, sent);
    next += sent;
  }
  run.Ended = Now();
  source.Finish();
  run.Drained = Now();
  Sleep(1000);
  SetEvent(done);

  for (int c = 0; c < clients; ++c) {
    ClientResult& result = run.Clients[c];
    result.Arrivals.assign(count, 0);
    if (children[c].Process == nullptr) continue;
    WaitForSingleObject(children[c].Process, 60000);
    std::vector<Arrival> arrivals;
    if (FILE* in = _wfopen(children[c].Output.c_str(), L"rb")) {
      Arrival a;
      while (std::fread(&a, sizeof a, 1, in) == 1) arrivals.push_back(a);
      std::fclose(in);
    }
    DeleteFileW(children[c].Output.c_str());
    CloseHandle(children[c].Process);
    if (arrivals.empty()) continue;
    const uint32_t base = arrivals.front().Serial;  // the warm-up item
    for (const Arrival& a : arrivals) {
      const uint32_t index = a.Serial - base - 1;
      if (index >= count || result.Arrivals[index] != 0) continue;
      result.Arrivals[index] = a.Time;
      ++result.Messages;
      result.Fetched += a.Fetched;
    }
  }
  if (relayChild.Process != nullptr) {
    // The bench closes its end after the run; the relay then ends.
    TerminateProcess(relayChild.Process, 0);
    CloseHandle(relayChild.Process);
  }
  for (HANDLE h : ready) CloseHandle(h);
  for (HANDLE h : first) CloseHandle(h);
  CloseHandle(done);
  CloseHandle(stall);
  return run;
}

struct Figures {
  size_t Samples = 0;
  double Median = 0, P99 = 0, Max = 0;
};

// The latencies in microseconds of the items first to last (exclusive) of one
// client, or of every client (-1), added to latencies.
void CollectLatencies(const Run& run, std::vector<double>& latencies, int only = -1, size_t first = 0,
                      size_t last = SIZE_MAX) {
  for (size_t c = 0; c < run.Clients.size(); ++c) {
    if (only >= 0 && c != static_cast<size_t>(only)) continue;
    const ClientResult& client = run.Clients[c];
    for (size_t i = first; i < client.Arrivals.size() && i < last; ++i) {
      if (client.Arrivals[i] != 0) latencies.push_back(Microseconds(client.Arrivals[i] - run.Sent[i]));
    }
  }
}

Figures FiguresOf(std::vector<double> latencies) {
  Figures f;
  if (latencies.empty()) return f;
  std::sort(latencies.begin(), latencies.end());
  f.Samples = latencies.size();
  f.Median = latencies[latencies.size() / 2];
  f.P99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
  f.Max = latencies.back();
  return f;
}

Figures Latencies(const Run& run, int only = -1, size_t first = 0, size_t last = SIZE_MAX) {
  std::vector<double> latencies;
  CollectLatencies(run, latencies, only, first, last);
  return FiguresOf(std::move(latencies));
}

void Print(const char* name, const Figures& f) {
  if (f.Samples == 0) {
    std::printf("%-44s nothing arrived\n", name);
    return;
  }
  std::printf("%-44s %6zu samples  median %7.0f us  99th percentile %7.0f us  max %7.0f us\n", name, f.Samples,
              f.Median, f.P99, f.Max);
}

// hid2 pen report: id 2, status, x, y, pressure (little-endian 16-bit), four zero bytes.
std::string PenReportHex(uint8_t status, uint16_t x, uint16_t y, uint16_t pressure) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "02%02X%02X%02X%02X%02X%02X%02X00000000", status, x & 0xFF, x >> 8, y & 0xFF,
                y >> 8, pressure & 0xFF, pressure >> 8);
  return hex;
}

// Item i: the tip down, drawing across the tablet with changing pressure.
std::string StrokeReport(uint32_t i) {
  return PenReportHex(0xA1, static_cast<uint16_t>(2000 + (i * 7) % 28000), static_cast<uint16_t>(4000 + (i * 3) % 12000),
                      static_cast<uint16_t>(500 + (i * 13) % 7000));
}

// Reports the service's processing thread has taken from the tablet so far.
uint32_t ReportsTaken(ScriptedService& service) {
  for (const auto& tablet : service.List()) return tablet.Number("reports");
  return 0;
}

class ServiceSource : public Source {
 public:
  explicit ServiceSource(ScriptedService& service) : m_Service(service) {}
  bool WarmUp() override {
    m_TakenBefore = ReportsTaken(m_Service);
    m_Played = 0;
    return Play(PenReportHex(0xA0, 16000, 10000, 0), 1);
  }
  uint32_t Send(uint32_t first, uint32_t due) override {
    std::string reports;
    for (uint32_t i = first; i < due; ++i) reports += (i == first ? "" : " ") + StrokeReport(i);
    return Play(reports, due - first) ? due - first : 0;
  }
  // The pen leaves (the next run starts from out of range again), then the
  // service works through its queue: until it has taken every report, or
  // takes none for three seconds.
  void Finish() override {
    Play(PenReportHex(0xC0, 16000, 10000, 0), 1);
    uint32_t last = 0;
    ULONGLONG lastChange = GetTickCount64();
    while ((m_Taken = ReportsTaken(m_Service) - m_TakenBefore) < m_Played) {
      if (m_Taken != last) {
        last = m_Taken;
        lastChange = GetTickCount64();
      } else if (GetTickCount64() - lastChange > 3000) {
        break;
      }
      Sleep(20);
    }
  }
  uint32_t Played() const { return m_Played; }
  uint32_t Taken() const { return m_Taken; }

 private:
  bool Play(const std::string& reports, uint32_t count) {
    if (!m_Service.Ok("play " + std::string(kTabletName) + " " + reports)) return false;
    m_Played += count;
    return true;
  }
  ScriptedService& m_Service;
  uint32_t m_TakenBefore = 0, m_Played = 0, m_Taken = 0;
};

class FloorSource : public Source {
 public:
  explicit FloorSource(HANDLE pipe) : m_Pipe(pipe) {}
  bool WarmUp() override { return Write(0); }
  uint32_t Send(uint32_t first, uint32_t due) override {
    for (uint32_t i = first; i < due; ++i) {
      if (!Write(i + 1)) return i - first;
    }
    return due - first;
  }

 private:
  bool Write(uint32_t serial) {
    DrawNotification record{serial, 0, {0, 0, 0}};
    DWORD written = 0;
    return WriteFile(m_Pipe, &record, sizeof record, &written, nullptr) && written == sizeof record;
  }
  HANDLE m_Pipe;
};

}  // namespace

// Starts a scripted service (program, or the one beside the bench when empty)
// with the hid2 tablet plugged in, clients loading libraryFrom's Wintab32.dll.
bool StartService(ScriptedService& service, const std::wstring& program, const std::wstring& libraryFrom) {
  const std::wstring folder = ScriptedService::ProgramFolder();
  if (!CopyFileW((libraryFrom + L"Wintab32.dll").c_str(), (folder + kLibraryCopy).c_str(), FALSE)) {
    std::printf("cannot copy Wintab32.dll from %ls\n", libraryFrom.c_str());
    return false;
  }
  // The service traces every report it takes on its standard output. It
  // starts without one, as an installed service runs: console output (or
  // Wine's NUL device, which is slow) would be measured and, at 1000 reports
  // a second, hold the service back.
  const HANDLE ownOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  service.Program = program;
  const bool started = service.Start();
  SetStdHandle(STD_OUTPUT_HANDLE, ownOutput);
  if (!started) {
    std::printf("cannot start %ls (another copy running?)\n", program.empty() ? L"CorvennaScripted.exe" : program.c_str());
    return false;
  }
  if (!service.Plug(ScriptedTablet::Family(kTabletName, "hid2"))) {
    std::printf("cannot plug the tablet in\n");
    return false;
  }
  Sleep(500);  // the service opens the tablet and starts its threads
  return true;
}

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

struct Build {
  std::wstring Label;
  std::wstring Program;
  std::vector<double> Latencies;
};

// Report -> WT_PACKET latency of each build, rounds times over in turn, with
// the floors measured once in the middle of the run.
int CompareBuilds(std::vector<Build>& builds, uint32_t samples, uint32_t rounds) {
  const std::wstring folder = ScriptedService::ProgramFolder();
  std::printf("report played -> WT_PACKET (1 client, 200 reports/s, %u samples a round, %u rounds, builds in turn)\n",
              samples, rounds);
  Figures floor, twoHop;
  for (uint32_t round = 0; round < rounds; ++round) {
    for (Build& build : builds) {
      ScriptedService service;
      if (!StartService(service, build.Program, FolderOf(build.Program))) return 1;
      ServiceSource source(service);
      const Run run = Measure(source, false, nullptr, 1, samples, 200, 1);
      CollectLatencies(run, build.Latencies);
      if (run.Clients[0].Messages != samples || source.Taken() != source.Played()) {
        std::printf("  (%ls, round %u: %u of %u packets arrived; the service took %u reports of %u played)\n",
                    build.Label.c_str(), round + 1, run.Clients[0].Messages, samples, source.Taken(), source.Played());
      }
      service.Quit();
    }
    if (round == rounds / 2) {
      HANDLE pipe = CreateNamedPipeW(kFloorPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 0,
                                     0, 0, nullptr);
      FloorSource direct(pipe);
      floor = Latencies(Measure(direct, true, pipe, 1, samples, 200, 1));
      CloseHandle(pipe);
      pipe = CreateNamedPipeW(kFloorPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 0, 0, 0,
                              nullptr);
      FloorSource relayed(pipe);
      twoHop = Latencies(Measure(relayed, true, pipe, 1, samples, 200, 1, {}, UINT32_MAX, true));
      CloseHandle(pipe);
    }
  }
  for (Build& build : builds) {
    const std::string label(build.Label.begin(), build.Label.end());
    Print(("build " + label).c_str(), FiguresOf(build.Latencies));
  }
  Print("floor: pipe write + PostMessage (1 client)", floor);
  Print("two-hop floor: pipe, process, pipe + PostMessage", twoHop);
  DeleteFileW((folder + kLibraryCopy).c_str());
  return 0;
}

int wmain(int argc, wchar_t** argv) {
  if (argc >= 2 && std::wstring(argv[1]) == L"floor-relay") return Relay();
  if (argc >= 6 && (std::wstring(argv[1]) == L"client" || std::wstring(argv[1]) == L"floor-client" ||
                    std::wstring(argv[1]) == L"floor2-client")) {
    const std::wstring kind = argv[1];
    return Client(kind != L"client", kind == L"floor2-client" ? kRelayPipe : kFloorPipe, argv[2], _wtoi(argv[3]),
                  static_cast<DWORD>(_wtoi(argv[4])), argv[5]);
  }
  uint32_t seconds = 30;
  uint32_t samples = 2000;
  uint32_t rounds = 1;
  std::wstring program;
  std::vector<Build> builds;
  for (int i = 1; i < argc; ++i) {
    const std::wstring a = argv[i];
    const size_t equals = a.find(L'=');
    if (a.rfind(L"--", 0) != 0 && equals != std::wstring::npos) {
      builds.push_back(Build{a.substr(0, equals), a.substr(equals + 1), {}});
      continue;
    }
    if (i + 1 >= argc) break;
    if (a == L"--service") program = argv[++i];
    else if (a == L"--seconds") seconds = static_cast<uint32_t>(_wtoi(argv[++i]));
    else if (a == L"--samples") samples = static_cast<uint32_t>(_wtoi(argv[++i]));
    else if (a == L"--rounds") rounds = std::max(1, _wtoi(argv[++i]));
  }
  setvbuf(stdout, nullptr, _IONBF, 0);

  // The service reads its settings from here (it inherits the variable).
  test::TempFolder appData;
  SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", appData.Path().c_str());
  CreateDirectoryW(appData.File(L"Ostvale").c_str(), nullptr);
  test::WriteFileBytes(appData.File(L"Ostvale\\config_user.xml"), kConfig);
  const std::wstring folder = ScriptedService::ProgramFolder();
  if (!builds.empty()) {
    const int result = CompareBuilds(builds, samples, rounds);
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr);
    return result;
  }
  ScriptedService service;
  if (!StartService(service, program, folder)) return 1;

  std::printf(
      "Measured path (report to WT_PACKET): the bench writes 'play pen <report>' to the scripted service's\n"
      "control pipe -> the service's control thread queues the report -> the tablet's read thread takes it ->\n"
      "report processing (mapping, pressure curve, mouse injection through SendInput) -> the packet written to\n"
      "the Wintab section and a notification written to each client's pipe -> the client library's reader\n"
      "thread posts WT_PACKET -> the client window's procedure, where WTPacket fetches the packet. The clock\n"
      "starts just before the play request, so the control-pipe hop (absent with a real tablet) is included.\n"
      "Clients are separate processes; the service is a third one.\n\n");

  ServiceSource serviceSource(service);
  Run latency = Measure(serviceSource, false, nullptr, 1, samples, 200, 1);
  const uint32_t playedLatency = serviceSource.Played(), takenLatency = serviceSource.Taken();
  Print("report played -> WT_PACKET (1 client, 200/s)", Latencies(latency));

  HANDLE floorPipe = CreateNamedPipeW(kFloorPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 0,
                                      0, 0, nullptr);
  FloorSource floorSource(floorPipe);
  Run floor = Measure(floorSource, true, floorPipe, 1, samples, 200, 1);
  Print("floor: pipe write + PostMessage (1 client)", Latencies(floor));
  CloseHandle(floorPipe);
  floorPipe = CreateNamedPipeW(kFloorPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 0, 0, 0,
                               nullptr);
  FloorSource relayedSource(floorPipe);
  Run twoHop = Measure(relayedSource, true, floorPipe, 1, samples, 200, 1, {}, UINT32_MAX, true);
  Print("two-hop floor: pipe, process, pipe + PostMessage", Latencies(twoHop));
  CloseHandle(floorPipe);
  if (latency.Clients[0].Messages != samples || takenLatency != playedLatency) {
    std::printf("  (latency run: %u of %u packets arrived; the service took %u reports of %u played)\n",
                latency.Clients[0].Messages, samples, takenLatency, playedLatency);
  }

  const uint32_t sustained = seconds * 1000;
  std::printf("\nSustained: 1000 reports/s for %u s into the service, four Wintab clients\n", seconds);
  Run load = Measure(serviceSource, false, nullptr, 4, sustained, 1000, 200);
  const double elapsed = Microseconds(load.Ended - load.Started) / 1e6;
  std::printf("played %u reports in %.2f s (%.0f/s) in %u play requests", sustained, elapsed, sustained / elapsed,
              load.Requests);
  if (load.LargestBatch > 1) {
    std::printf(";\none request per report most of the time, but %u times a request took longer than the 1 ms\n"
                "step and the reports that fell due meanwhile went together in the next request (up to %u in\n"
                "one; %.3f reports per request on average); a batch's reports share its send time\n",
                load.Batches, load.LargestBatch, static_cast<double>(sustained) / load.Requests);
  } else {
    std::printf(", one report per request\n");
  }
  std::printf("the service took %u of the %u reports played (with a warm-up and a last one), the last of them\n"
              "%.2f s after the last play request\n",
              serviceSource.Taken(), serviceSource.Played(), Microseconds(load.Drained - load.Ended) / 1e6);
  Print("report played -> WT_PACKET under load", Latencies(load));
  for (size_t c = 0; c < load.Clients.size(); ++c) {
    const ClientResult& client = load.Clients[c];
    std::printf("client %zu: %u of %u WT_PACKET messages, %u packets fetched, %u lost\n", c + 1, client.Messages,
                sustained, client.Fetched, sustained - client.Fetched);
  }

  // Programs that pause: the pen must not wait for them, they must get
  // their link back, and the one that keeps up must not notice.
  const std::vector<DWORD> stalls = {100, 300, 1000, 5000, 0};
  constexpr uint32_t kStallAt = 1000, kStalledItems = 8000;
  std::printf("\nPausing clients: 1000 reports/s for %u s; one second in, four clients freeze (all threads) for\n"
              "100 ms, 300 ms, 1 s and 5 s; a fifth keeps up\n",
              kStalledItems / 1000);
  Run paused = Measure(serviceSource, false, nullptr, static_cast<int>(stalls.size()), kStalledItems, 1000, 200, stalls,
                       kStallAt);
  for (size_t c = 0; c < paused.Clients.size(); ++c) {
    const ClientResult& client = paused.Clients[c];
    // Messages that arrived after the client's pause had ended.
    const int64_t resumed = paused.StallSet + static_cast<int64_t>(stalls[c]) * Frequency() / 1000;
    uint32_t afterPause = 0;
    for (int64_t arrived : client.Arrivals) afterPause += arrived > resumed ? 1 : 0;
    std::printf("client %zu (pause %5lu ms): %u of %u WT_PACKET messages, %u packets fetched by WTPacket, "
                "%u messages after its pause\n",
                c + 1, static_cast<unsigned long>(stalls[c]), client.Messages, kStalledItems, client.Fetched,
                afterPause);
  }
  const int fast = static_cast<int>(stalls.size()) - 1;
  Print("keeping-up client, before the pauses", Latencies(paused, fast, 100, kStallAt));
  Print("keeping-up client, during the 5 s pause", Latencies(paused, fast, kStallAt + 100, kStallAt + 5000));
  if (serviceSource.Taken() != serviceSource.Played()) {
    std::printf("(the service took %u of the %u reports played in this run: it dropped the oldest reports it could\n"
                "not keep up with, so serials no longer match the reports and the latencies above include its backlog)\n",
                serviceSource.Taken(), serviceSource.Played());
  }

  service.Quit();
  DeleteFileW((folder + kLibraryCopy).c_str());
  SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr);
  return 0;
}
