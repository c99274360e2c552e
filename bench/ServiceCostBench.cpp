// Run by hand under Wine: what the scripted-tablet service costs while idle
// and under load, for one or more builds of it in one run.
//
//   build/win64/bin/service_cost_bench.exe [--seconds N] [--load N] [--cycles N] [--rounds N]
//                                          [--per-report] [--memory-every N] [--floor]
//                                          [label=path\to\CorvennaScripted.exe ...]
//
// Without a label=path the service beside this program is measured ("this").
// Each round measures every build in turn:
//  1. CPU of the service and of its wineserver, and the service's wake-ups,
//     with no tablet, then with one idle hid2 tablet plugged in (N seconds
//     each, after a settling second);
//  2. 1000 pen reports a second for --load seconds, each moving the pointer:
//     the same costs, the service's private memory before and after, the
//     reports it took;
//  3. --cycles plug/unplug cycles: threads and private memory before and
//     after (read from the Unix process behind the service).
// The service runs without standard output, as an installed service does.
// --memory-every N prints the service's memory growth every N seconds of
// load. To count wineserver requests per report, run the wineserver of the
// prefix as "wineserver -f -d1" with its output to a file.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/support/ScriptedService.h"
#include "tests/xml/TempFolder.h"

using corv::testing::ListedTablet;
using corv::testing::ScriptedService;
using corv::testing::ScriptedTablet;

namespace {

const char* kTabletName = "pen";

// Pen mode, mouse path, the whole tablet on the whole screen: every report
// moves the pointer through SendInput.
const char* kConfig =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config><QZ_6A1D_0003>"
    "<WindowsInk>0</WindowsInk><ScreenId>0</ScreenId><TabletMonitorNumber>0</TabletMonitorNumber>"
    "<WorkOrientation>0</WorkOrientation><TabletWorkMode>1</TabletWorkMode><MouseRate>4</MouseRate>"
    "<AntiAliasing>0</AntiAliasing><PenInfo><PressureLeft>0</PressureLeft><PressureMiddleX>0.5</PressureMiddleX>"
    "<PressureMiddleY>0.5</PressureMiddleY><PressureRight>1</PressureRight></PenInfo>"
    "<ScreenMap><left>0</left><top>0</top><right>1920</right><bottom>1080</bottom></ScreenMap>"
    "<WorkArea><left>0</left><top>0</top><right>32767</right><bottom>20000</bottom></WorkArea>"
    "</QZ_6A1D_0003></Config>\n";

struct Build {
  std::string Label;
  std::wstring Program;  // empty: beside this program
};

int64_t Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

double Seconds(int64_t ticks) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return static_cast<double>(ticks) / static_cast<double>(f.QuadPart);
}

// Wine answers neither memory counters nor handle counts for another
// process: the figures come from the Unix process behind it, found by its
// command line (the program's path) under Z:\proc.
std::string ReadSmallFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  std::string text(8192, '\0');
  DWORD read = 0;
  ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
  CloseHandle(file);
  text.resize(read);
  return text;
}

// The first Unix process (its /proc folder) whose command line, lower-cased,
// passes the test.
template <typename Test>
std::wstring FindUnixProcess(Test test) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &found);
  if (search == INVALID_HANDLE_VALUE) return L"";
  std::wstring folder;
  do {
    if (found.cFileName[0] < L'0' || found.cFileName[0] > L'9') continue;
    const std::wstring candidate = std::wstring(L"Z:\\proc\\") + found.cFileName + L"\\";
    std::string command = ReadSmallFile(candidate + L"cmdline");
    for (char& c : command) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (test(command)) folder = candidate;
  } while (folder.empty() && FindNextFileW(search, &found));
  FindClose(search);
  return folder;
}

std::wstring UnixProcessFolder(const std::wstring& program) {
  std::string wanted;
  for (wchar_t c : program) wanted += static_cast<char>(c < 0x80 ? towlower(c) : '?');
  return FindUnixProcess([&](const std::string& command) { return command.compare(0, wanted.size(), wanted) == 0; });
}

// A "Name:   value kB" line of /proc/<pid>/status.
long long StatusValue(const std::wstring& folder, const char* name) {
  const std::string status = ReadSmallFile(folder + L"status");
  const size_t at = status.find(std::string("\n") + name);
  if (at == std::string::npos) return -1;
  return std::atoll(status.c_str() + at + 2 + std::strlen(name));
}

// The wineserver of this prefix: the one whose environment names WINEPREFIX.
std::wstring WineserverFolder() {
  wchar_t prefix[512] = {};
  if (GetEnvironmentVariableW(L"WINEPREFIX", prefix, 512) == 0) return L"";
  std::string wanted = "WINEPREFIX=";
  for (const wchar_t* c = prefix; *c; ++c) wanted += static_cast<char>(*c);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &found);
  if (search == INVALID_HANDLE_VALUE) return L"";
  std::wstring folder;
  do {
    if (found.cFileName[0] < L'0' || found.cFileName[0] > L'9') continue;
    const std::wstring candidate = std::wstring(L"Z:\\proc\\") + found.cFileName + L"\\";
    if (ReadSmallFile(candidate + L"cmdline").find("wineserver") == std::string::npos) continue;
    const std::string environment = std::string(1, '\0') + ReadSmallFile(candidate + L"environ");
    if (environment.find(std::string(1, '\0') + wanted + std::string(1, '\0')) != std::string::npos) folder = candidate;
  } while (folder.empty() && FindNextFileW(search, &found));
  FindClose(search);
  return folder;
}

// CPU time of a Unix process (user + system), in seconds.
double UnixCpuSeconds(const std::wstring& folder) {
  if (folder.empty()) return 0;
  const std::string stat = ReadSmallFile(folder + L"stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  // Fields after the command: state is field 3; utime and stime are 14 and 15.
  const char* p = stat.c_str() + close + 2;
  for (int field = 3; field < 14 && *p; ++field) p = std::strchr(p, ' ') ? std::strchr(p, ' ') + 1 : "";
  char* end = nullptr;
  const double user = std::strtod(p, &end);
  const double system = std::strtod(end, nullptr);
  return (user + system) / 100.0;  // clock ticks of 10 ms
}

// CPU seconds of each thread of a Unix process, by its Unix thread id.
std::vector<std::pair<long long, double>> ThreadCpuSeconds(const std::wstring& folder) {
  std::vector<std::pair<long long, double>> threads;
  if (folder.empty()) return threads;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"task\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return threads;
  do {
    if (found.cFileName[0] < L'0' || found.cFileName[0] > L'9') continue;
    threads.push_back({_wtoi64(found.cFileName), UnixCpuSeconds(folder + L"task\\" + found.cFileName + L"\\")});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return threads;
}

// Context switches of every thread of a Unix process: how often it woke.
long long ContextSwitches(const std::wstring& folder) {
  if (folder.empty()) return 0;
  long long total = 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"task\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    if (found.cFileName[0] < L'0' || found.cFileName[0] > L'9') continue;
    const std::wstring task = folder + L"task\\" + found.cFileName + L"\\";
    total += std::max(0LL, StatusValue(task, "voluntary_ctxt_switches:")) +
             std::max(0LL, StatusValue(task, "nonvoluntary_ctxt_switches:"));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return total;
}

// Private memory of the service (resident anonymous pages), in bytes.
long long PrivateBytes(const std::wstring& folder) { return StatusValue(folder, "RssAnon:") * 1024; }

// What the service (and the wineserver serving it) cost over a stretch of
// wall time: CPU in percent of one core, wake-ups per second.
struct Cost {
  double Service = 0, Wineserver = 0, Wakeups = 0;
};

class CostMeter {
 public:
  CostMeter(const std::wstring& service, const std::wstring& wineserver)
      : m_Service(service), m_Wineserver(wineserver) {
    m_Start = Now();
    m_ServiceCpu = UnixCpuSeconds(service);
    m_WineserverCpu = UnixCpuSeconds(wineserver);
    m_Switches = ContextSwitches(service);
    m_Threads = ThreadCpuSeconds(service);
  }
  // The busiest threads over the stretch, in % of one core, busiest first.
  std::vector<double> ThreadShares() const {
    const double wall = Seconds(Now() - m_Start);
    std::vector<double> shares;
    for (const auto& [id, seconds] : ThreadCpuSeconds(m_Service)) {
      double before = 0;
      for (const auto& [oldId, oldSeconds] : m_Threads) {
        if (oldId == id) before = oldSeconds;
      }
      shares.push_back((seconds - before) / wall * 100.0);
    }
    std::sort(shares.rbegin(), shares.rend());
    return shares;
  }
  Cost Stop() const {
    const double wall = Seconds(Now() - m_Start);
    return {(UnixCpuSeconds(m_Service) - m_ServiceCpu) / wall * 100.0,
            (UnixCpuSeconds(m_Wineserver) - m_WineserverCpu) / wall * 100.0,
            (ContextSwitches(m_Service) - m_Switches) / wall};
  }

 private:
  std::wstring m_Service, m_Wineserver;
  int64_t m_Start = 0;
  double m_ServiceCpu = 0, m_WineserverCpu = 0;
  long long m_Switches = 0;
  std::vector<std::pair<long long, double>> m_Threads;
};

Cost Idle(const std::wstring& service, const std::wstring& wineserver, DWORD milliseconds) {
  CostMeter meter(service, wineserver);
  Sleep(milliseconds);
  return meter.Stop();
}

uint64_t ReportsTaken(ScriptedService& service) {
  for (const ListedTablet& tablet : service.List()) return tablet.Number("reports");
  return 0;
}

// A hover report of the hid2 family at a point of a slow circle over the tablet.
std::vector<uint8_t> PenReport(uint32_t step) {
  const double angle = step * 0.002;
  const auto x = static_cast<uint16_t>(16000 + 12000 * std::cos(angle));
  const auto y = static_cast<uint16_t>(10000 + 8000 * std::sin(angle));
  return {0x02, 0xA0, static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(y),
          static_cast<uint8_t>(y >> 8), 0, 0, 0, 0, 0, 0};
}

bool g_PerReport = false;
bool g_Floor = false;  // --floor: also SendInput alone, for what no service can go below
uint32_t g_MemoryEvery = 0;  // seconds between memory figures under load; 0: none

// The floor under the service's report path: a bare thread with no message
// loop calling SendInput once a millisecond with the same absolute moves
// (run as this program with "sendinput-floor <seconds>").
int SendInputFloor(uint32_t seconds) {
  const int64_t start = Now();
  for (uint32_t i = 0; i < seconds * 1000; ++i) {
    while (Seconds(Now() - start) < i / 1000.0) Sleep(1);
    const double angle = i * 0.002;
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>(32767 + 24000 * std::cos(angle));
    input.mi.dy = static_cast<LONG>(32767 + 24000 * std::sin(angle));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
  }
  return 0;
}

// The Unix process whose command line holds this (lower-case) argument.
std::wstring UnixProcessWithArgument(const std::string& argument) {
  return FindUnixProcess(
      [&](const std::string& command) { return command.find(std::string(1, '\0') + argument) != std::string::npos; });
}

// Runs the floor for loadSeconds in a process of its own and measures it.
Cost MeasureSendInputFloor(uint32_t loadSeconds) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" sendinput-floor " + std::to_wstring(loadSeconds);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return {};
  Sleep(300);
  const std::wstring unix = UnixProcessWithArgument("sendinput-floor");
  const CostMeter meter(unix, WineserverFolder());
  Sleep(loadSeconds * 1000 - 600);
  const Cost cost = meter.Stop();
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return cost;
}

struct Figures {
  Cost IdleNone, IdleTablet, Load;
  uint64_t Played = 0, Taken = 0;
  bool Paced = false;
  std::vector<double> LoadThreads;
  long long LoadMemoryGrowth = 0;
  long long ThreadsBefore = 0, ThreadsAfter = 0;
  long long CycleMemoryBefore = 0, CycleMemoryAfter = 0;
  bool Ok = false;
};

Figures Measure(const Build& build, DWORD idleMs, uint32_t loadSeconds, uint32_t cycles) {
  Figures f;
  const HANDLE ownOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  ScriptedService service;
  service.Program = build.Program;
  const bool started = service.Start();
  SetStdHandle(STD_OUTPUT_HANDLE, ownOutput);
  if (!started) {
    std::printf("%s: cannot start the service\n", build.Label.c_str());
    return f;
  }
  const std::wstring unix = UnixProcessFolder(build.Program.empty() ? ScriptedService::ProgramFolder() +
                                                                           L"CorvennaScripted.exe"
                                                                     : build.Program);
  if (unix.empty()) std::printf("%s: its Unix process was not found: no memory figures\n", build.Label.c_str());
  const std::wstring wineserver = WineserverFolder();
  Sleep(1000);
  f.IdleNone = Idle(unix, wineserver, idleMs);
  if (!service.Plug(ScriptedTablet::Family(kTabletName, "hid2"))) return f;
  Sleep(1000);
  f.IdleTablet = Idle(unix, wineserver, idleMs);

  // 1000 reports a second. Paced: batches of a quarter second, sent a tenth
  // of a second ahead, which the scripted device reads one a millisecond
  // (a build without paced play, or --per-report, gets one request per
  // report, paced by this clock; late ones catch up at once).
  SetCursorPos(0, 0);
  const size_t memoryBefore = PrivateBytes(unix);
  const uint64_t takenBefore = ReportsTaken(service);
  const CostMeter meter(unix, wineserver);
  const int64_t start = Now();
  const uint32_t count = loadSeconds * 1000;
  constexpr uint32_t kBatch = 250;
  f.Paced = !g_PerReport;
  uint32_t nextSample = g_MemoryEvery;
  for (uint32_t i = 0; i < count;) {
    if (g_MemoryEvery != 0 && i >= nextSample * 1000) {
      std::printf("  %s memory at %u s: %+lld B\n", build.Label.c_str(), nextSample,
                  static_cast<long long>(PrivateBytes(unix)) - static_cast<long long>(memoryBefore));
      nextSample += g_MemoryEvery;
    }
    if (f.Paced) {
      while (Seconds(Now() - start) < i / 1000.0 - 0.1) Sleep(10);
      std::vector<std::vector<uint8_t>> batch;
      for (uint32_t k = i; k < count && k < i + kBatch; ++k) batch.push_back(PenReport(k));
      if (service.PlayPaced(kTabletName, batch, 1000)) {
        i += static_cast<uint32_t>(batch.size());
        continue;
      }
      f.Paced = false;  // not understood: one request per report
    }
    while (Seconds(Now() - start) < i / 1000.0) Sleep(1);
    service.Play(kTabletName, PenReport(i));
    ++i;
  }
  while (Seconds(Now() - start) < count / 1000.0) Sleep(10);
  f.Load = meter.Stop();
  f.LoadThreads = meter.ThreadShares();
  Sleep(500);
  f.Played = count;
  f.Taken = ReportsTaken(service) - takenBefore;
  f.LoadMemoryGrowth = static_cast<long long>(PrivateBytes(unix)) - static_cast<long long>(memoryBefore);
  service.Unplug(kTabletName);
  Sleep(500);

  // Plug and unplug; the first cycle warms up what a cycle leaves for good.
  service.Plug(ScriptedTablet::Family(kTabletName, "hid2"));
  service.Unplug(kTabletName);
  Sleep(500);
  f.ThreadsBefore = StatusValue(unix, "Threads:");
  f.CycleMemoryBefore = PrivateBytes(unix);
  for (uint32_t i = 0; i < cycles; ++i) {
    service.Plug(ScriptedTablet::Family(kTabletName, i % 2 ? "hid2" : "winusb4d"));
    service.Play(kTabletName, PenReport(i));
    service.Unplug(kTabletName);
  }
  Sleep(500);
  f.ThreadsAfter = StatusValue(unix, "Threads:");
  f.CycleMemoryAfter = PrivateBytes(unix);
  service.Quit();
  f.Ok = true;
  return f;
}

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wstring(argv[1]) == L"sendinput-floor") return SendInputFloor(_wtoi(argv[2]));
  uint32_t seconds = 5, load = 20, cycles = 200, rounds = 1;
  std::vector<Build> builds;
  for (int i = 1; i < argc; ++i) {
    const std::wstring a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == L"--seconds" && hasValue) {
      seconds = static_cast<uint32_t>(_wtoi(argv[++i]));
    } else if (a == L"--load" && hasValue) {
      load = static_cast<uint32_t>(_wtoi(argv[++i]));
    } else if (a == L"--cycles" && hasValue) {
      cycles = static_cast<uint32_t>(_wtoi(argv[++i]));
    } else if (a == L"--floor") {
      g_Floor = true;
    } else if (a == L"--per-report") {
      g_PerReport = true;
    } else if (a == L"--memory-every" && hasValue) {
      g_MemoryEvery = static_cast<uint32_t>(_wtoi(argv[++i]));
    } else if (a == L"--rounds" && hasValue) {
      rounds = static_cast<uint32_t>(_wtoi(argv[++i]));
    } else if (a.find(L'=') != std::wstring::npos) {
      builds.push_back({Narrow(a.substr(0, a.find(L'='))), a.substr(a.find(L'=') + 1)});
    }
  }
  if (builds.empty()) builds.push_back({"this", L""});
  setvbuf(stdout, nullptr, _IONBF, 0);

  corv::test::TempFolder appData;
  SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", appData.Path().c_str());
  CreateDirectoryW(appData.File(L"Ostvale").c_str(), nullptr);
  corv::test::WriteFileBytes(appData.File(L"Ostvale\\config_user.xml"), kConfig);

  std::printf("CPU in %% of one core: service/wineserver; wake-ups: the service's context switches a second.\n");
  std::printf("%-6s %-18s %-18s %-20s %6s %6s %10s %7s %10s %s\n", "build", "no tablet cpu/wake", "idle tablet",
              "1000 reports/s", "played", "taken", "load mem B", "threads", "cycle mem", "play");
  for (uint32_t round = 0; round < rounds; ++round) {
    for (const Build& build : builds) {
      const Figures f = Measure(build, seconds * 1000, load, cycles);
      if (!f.Ok) continue;
      auto cost = [](const Cost& c) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f/%.1f %.0f", c.Service, c.Wineserver, c.Wakeups);
        return std::string(text);
      };
      std::printf("%-6s %-18s %-18s %-20s %6llu %6llu %10lld %3lld>%-3lld %10lld %s\n", build.Label.c_str(),
                  cost(f.IdleNone).c_str(), cost(f.IdleTablet).c_str(), cost(f.Load).c_str(),
                  static_cast<unsigned long long>(f.Played), static_cast<unsigned long long>(f.Taken),
                  f.LoadMemoryGrowth, f.ThreadsBefore, f.ThreadsAfter, f.CycleMemoryAfter - f.CycleMemoryBefore,
                  f.Paced ? "paced" : "per-report");
      std::printf("       busiest threads under load (%% of a core):");
      for (size_t t = 0; t < f.LoadThreads.size() && t < 4; ++t) std::printf(" %.1f", f.LoadThreads[t]);
      std::printf("\n");
    }
    if (g_Floor) {
      const Cost floor = MeasureSendInputFloor(std::min<uint32_t>(load, 20));
      std::printf("floor  SendInput alone, a bare thread 1000/s: %.1f/%.1f %.0f\n", floor.Service, floor.Wineserver,
                  floor.Wakeups);
    }
  }
  return 0;
}
