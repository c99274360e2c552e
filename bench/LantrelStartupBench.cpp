// Run by hand under Wine: how long Lantrel takes from CreateProcess until its
// window is shown, answers messages and has nothing left to paint, beside a
// program that shows one window (one_window_bench.exe) started the same way.
//
//   build/win64/bin/lantrel_startup_bench.exe [--runs N] [--no-tablet] [--linger MS]
//                                             [label=path\to\Lantrel.exe ...]
//
// Without a label=path the Lantrel.exe beside this program is measured
// ("this"); with several, every build is started in turn in each run, so two
// builds compare in one run. Each build starts from its own folder (its
// res\ and language\ beside it), against the scripted-tablet service beside
// this program with one tablet plugged in (none with --no-tablet). Printed:
// medians, fastest and slowest starts, the ratio of the medians to the
// one-window program, and the start-up breakdown: a build that keeps start-up
// marks (LANTREL_STARTUP_TRACE, set here for every start) reports when each
// mark was passed, as the median over the runs of the time since the program
// was started and of the time since the mark before it. --linger MS keeps
// each Lantrel running that long after it was ready, so that marks of work
// done after the first paint show too.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ScriptedService.h"

using corv::testing::ScriptedService;
using corv::testing::ScriptedTablet;

namespace {

double NowMs() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / frequency;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

HWND VisibleWindow(const wchar_t* windowClass) {
  HWND window = FindWindowW(windowClass, L"");
  return window && IsWindowVisible(window) ? window : nullptr;
}

BOOL CALLBACK FindUnpainted(HWND child, LPARAM found) {
  if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

// Answers messages, and neither the window nor any of its shown children has
// anything left to paint.
bool WindowReady(HWND window) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer)) return false;
  if (GetUpdateRect(window, nullptr, FALSE)) return false;
  bool unpainted = false;
  EnumChildWindows(window, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
  return !unpainted;
}

struct Mark {
  std::string what;
  double at;  // ms since the program was started
};

struct StartTimes {
  double visible = -1;  // ms until the window is visible
  double ready = -1;    // ms until it also answers and has nothing left to paint
  std::vector<Mark> marks;
};

// The marks the program wrote to the trace file, in the order written.
std::vector<Mark> ReadMarks(const std::wstring& path, double start) {
  std::vector<Mark> marks;
  std::ifstream file(path.c_str());
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    double at = 0;
    std::string what;
    if (!(fields >> at)) continue;
    std::getline(fields, what);
    if (!what.empty() && what.front() == ' ') what.erase(0, 1);
    marks.push_back({what, at - start});
  }
  return marks;
}

// Milliseconds from the start of the program until its window is visible and
// until it is ready; negative when it never was.
StartTimes TimeStart(const std::wstring& program, const wchar_t* windowClass, const std::wstring& tracePath,
                     DWORD lingerMs) {
  const std::wstring folder = program.substr(0, program.find_last_of(L"\\/") + 1);
  std::wstring command = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  DeleteFileW(tracePath.c_str());
  const double start = NowMs();
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &process)) {
    return {};
  }
  StartTimes times;
  while (NowMs() - start < 30000) {
    if (HWND window = VisibleWindow(windowClass)) {
      if (times.visible < 0) times.visible = NowMs() - start;
      if (WindowReady(window)) {
        times.ready = NowMs() - start;
        break;
      }
    }
    if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
  }
  if (lingerMs > 0) WaitForSingleObject(process.hProcess, lingerMs);
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  times.marks = ReadMarks(tracePath, start);
  // The bench's own observations among the program's marks, by time.
  for (const Mark& seen : {Mark{"(window visible)", times.visible}, Mark{"(window ready)", times.ready}}) {
    if (seen.at < 0) continue;
    auto at = std::find_if(times.marks.begin(), times.marks.end(), [&](const Mark& m) { return m.at > seen.at; });
    times.marks.insert(at, seen);
  }
  // The desktop shell tidies up after an ended program (its tray icon) and
  // holds up the next program's first window meanwhile: wait until it
  // answers, so each start meets a quiet system.
  for (const wchar_t* shellWindow : {L"Shell_TrayWnd", L"Progman"}) {
    if (HWND shell = FindWindowW(shellWindow, nullptr)) {
      DWORD_PTR answer = 0;
      SendMessageTimeoutW(shell, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
    }
  }
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(GetDesktopWindow(), WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);

  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return times;
}

struct Summary {
  double median = 0, fastest = 0, slowest = 0;
};

Summary Summarise(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  if (times.empty()) return {};
  const size_t n = times.size();
  const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  return Summary{median, times.front(), times.back()};
}

struct Build {
  std::string label;
  std::wstring program;
  std::vector<double> visible, ready;
  // Per mark, over the runs: ms since the start and since the mark before.
  std::map<std::string, std::vector<double>> markAt, markStep;
  std::map<std::string, size_t> afterReady;  // runs in which the mark came after the window was ready

  void Add(const StartTimes& times) {
    visible.push_back(times.visible);
    ready.push_back(times.ready);
    double previous = 0;
    std::map<std::string, int> seen;
    for (const Mark& mark : times.marks) {
      // A mark passed again in the same start (a second paint) is told apart.
      const int repeat = seen[mark.what]++;
      const std::string key = repeat ? mark.what + " #" + std::to_string(repeat + 1) : mark.what;
      markAt[key].push_back(mark.at);
      markStep[key].push_back(mark.at - previous);
      if (mark.at > times.ready) ++afterReady[key];
      previous = mark.at;
    }
  }
};

void PrintBreakdown(const std::vector<Build>& builds) {
  // The marks of all builds, by the earliest median time any build passed
  // them at; a mark a build lacks shows "-".
  std::map<std::string, double> earliest;
  bool anyMarks = false;
  for (const Build& build : builds) {
    for (const auto& [key, times] : build.markAt) {
      const double at = Summarise(times).median;
      auto known = earliest.find(key);
      if (known == earliest.end() || at < known->second) earliest[key] = at;
      anyMarks |= !key.empty() && key.front() != '(';
    }
  }
  if (!anyMarks) {
    std::printf("no build wrote start-up marks\n");
    return;
  }
  std::vector<std::string> order;
  for (const auto& entry : earliest) order.push_back(entry.first);
  std::sort(order.begin(), order.end(),
            [&](const std::string& a, const std::string& b) { return earliest[a] < earliest[b]; });
  std::printf("\nstart-up breakdown, median ms: at = since the start, step = since the build's mark before"
              " (* = after the window was ready in most runs)\n%-36s", "mark");
  for (const Build& build : builds) std::printf(" %20s", (build.label + " at/step").c_str());
  std::printf("\n");
  for (const std::string& key : order) {
    std::printf("%-36s", key.c_str());
    for (const Build& build : builds) {
      const auto at = build.markAt.find(key);
      if (at == build.markAt.end()) {
        std::printf(" %20s", "-");
        continue;
      }
      const auto late = build.afterReady.find(key);
      const bool afterReady = late != build.afterReady.end() && late->second * 2 > at->second.size();
      char cell[40];
      std::snprintf(cell, sizeof cell, "%s%7.1f /%7.1f", afterReady ? "*" : "", Summarise(at->second).median,
                    Summarise(build.markStep.at(key)).median);
      std::printf(" %20s", cell);
    }
    std::printf("\n");
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int runs = 10;
  bool withTablet = true;
  DWORD lingerMs = 0;
  const std::wstring folder = ScriptedService::ProgramFolder();
  std::vector<Build> builds;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--runs" && i + 1 < argc) {
      runs = std::max(1, _wtoi(argv[++i]));
    } else if (arg == L"--no-tablet") {
      withTablet = false;
    } else if (arg == L"--linger" && i + 1 < argc) {
      lingerMs = static_cast<DWORD>(std::max(0, _wtoi(argv[++i])));
    } else if (arg.find(L'=') != std::wstring::npos) {
      Build build;
      build.label = Narrow(arg.substr(0, arg.find(L'=')));
      build.program = arg.substr(arg.find(L'=') + 1);
      builds.push_back(build);
    }
  }
  if (builds.empty()) {
    Build here;
    here.label = "this";
    here.program = folder + L"Lantrel.exe";
    builds.push_back(here);
  }
  const std::wstring oneWindow = folder + L"one_window_bench.exe";
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring tracePath = std::wstring(temp) + L"lantrel_startup_marks_" +
                                 std::to_wstring(GetCurrentProcessId()) + L".txt";
  // Inherited by every program started: Lantrel builds that keep marks
  // write them there.
  SetEnvironmentVariableW(L"LANTREL_STARTUP_TRACE", tracePath.c_str());

  ScriptedService service;
  if (!service.Start()) {
    std::fprintf(stderr, "the scripted-tablet service did not start\n");
    return 1;
  }
  if (withTablet && !service.Plug(ScriptedTablet::Family("t1", "hid2"))) {
    std::fprintf(stderr, "could not plug the tablet in\n");
    return 1;
  }
  // One start of each first: the files are then in the cache for every run.
  TimeStart(oneWindow, L"OneWindowBench", tracePath, 0);
  for (const Build& build : builds) TimeStart(build.program, L"Lantrel", tracePath, 0);

  std::vector<double> referenceVisible, referenceReady;
  for (int run = 0; run < runs; ++run) {
    for (Build& build : builds) {
      const StartTimes times = TimeStart(build.program, L"Lantrel", tracePath, lingerMs);
      if (times.ready < 0) {
        std::fprintf(stderr, "run %d: the window of %s did not show\n", run + 1, build.label.c_str());
        return 1;
      }
      build.Add(times);
    }
    const StartTimes one = TimeStart(oneWindow, L"OneWindowBench", tracePath, 0);
    if (one.ready < 0) {
      std::fprintf(stderr, "run %d: the one-window program did not show\n", run + 1);
      return 1;
    }
    referenceVisible.push_back(one.visible);
    referenceReady.push_back(one.ready);
  }
  DeleteFileW(tracePath.c_str());

  std::printf("%d runs each, %s tablet\n", runs, withTablet ? "one" : "no");
  const auto line = [](const std::string& what, const std::vector<double>& times) {
    const Summary s = Summarise(times);
    std::printf("%-36s median %7.1f ms  fastest %7.1f  slowest %7.1f\n", what.c_str(), s.median, s.fastest,
                s.slowest);
    return s.median;
  };
  const double floorVisible = line("one_window_bench visible", referenceVisible);
  const double floorReady = line("one_window_bench ready", referenceReady);
  for (const Build& build : builds) {
    const double visible = line(build.label + " visible", build.visible);
    const double ready = line(build.label + " ready (painted)", build.ready);
    std::printf("%-36s visible %.2f, ready %.2f\n", (build.label + " ratio of medians").c_str(),
                floorVisible > 0 ? visible / floorVisible : 0.0, floorReady > 0 ? ready / floorReady : 0.0);
  }
  PrintBreakdown(builds);
  return 0;
}
