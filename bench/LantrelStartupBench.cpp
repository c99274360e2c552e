// Run by hand under Wine
// (build/win64/bin/lantrel_startup_bench.exe [--runs N] [--no-tablet] [--also Other.exe]):
// how long Lantrel.exe takes from CreateProcess until its window is shown,
// answers messages and has nothing left to paint, beside a program that
// shows one window (one_window_bench.exe) started the same way. The two are
// started in turn in the same run, against the scripted-tablet service with
// one tablet plugged in (none with --no-tablet); medians, fastest and slowest
// runs and the ratio of the medians are printed. --also times another build
// of Lantrel placed beside it (an older one, say) in the same run.
#include <windows.h>

#include <algorithm>
#include <cstdio>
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

HWND VisibleWindow(const wchar_t* windowClass) {
  HWND window = FindWindowW(windowClass, L"");
  return window && IsWindowVisible(window) ? window : nullptr;
}

bool WindowReady(HWND window) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer)) return false;
  return !GetUpdateRect(window, nullptr, FALSE);
}

struct StartTimes {
  double visible = -1;  // ms until the window is visible
  double ready = -1;    // ms until it also answers and has nothing left to paint
};

// Milliseconds from the start of the program until its window is visible and
// until it is ready; negative when it never was.
StartTimes TimeStart(const std::wstring& program, const wchar_t* windowClass) {
  const std::wstring folder = ScriptedService::ProgramFolder();
  std::wstring command = L"\"" + folder + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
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
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int runs = 10;
  bool withTablet = true;
  std::wstring also;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--runs" && i + 1 < argc) runs = std::max(1, _wtoi(argv[++i]));
    if (arg == L"--no-tablet") withTablet = false;
    if (arg == L"--also" && i + 1 < argc) also = argv[++i];
  }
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
  TimeStart(L"one_window_bench.exe", L"OneWindowBench");
  TimeStart(L"Lantrel.exe", L"Lantrel");

  std::vector<double> referenceVisible, referenceReady, lantrelVisible, lantrelReady, alsoVisible, alsoReady;
  for (int run = 0; run < runs; ++run) {
    if (!also.empty()) {
      const StartTimes other = TimeStart(also, L"Lantrel");
      alsoVisible.push_back(other.visible);
      alsoReady.push_back(other.ready);
    }
    const StartTimes settings = TimeStart(L"Lantrel.exe", L"Lantrel");
    const StartTimes one = TimeStart(L"one_window_bench.exe", L"OneWindowBench");
    if (one.ready < 0 || settings.ready < 0) {
      std::fprintf(stderr, "run %d: a window did not show\n", run + 1);
      return 1;
    }
    referenceVisible.push_back(one.visible);
    referenceReady.push_back(one.ready);
    lantrelVisible.push_back(settings.visible);
    lantrelReady.push_back(settings.ready);
  }
  std::printf("%d runs each, %s tablet\n", runs, withTablet ? "one" : "no");
  const auto line = [](const char* what, const std::vector<double>& times) {
    const Summary s = Summarise(times);
    std::printf("%-32s median %7.1f ms  fastest %7.1f  slowest %7.1f\n", what, s.median, s.fastest, s.slowest);
    return s.median;
  };
  const double a = line("one_window_bench visible", referenceVisible);
  const double b = line("Lantrel visible", lantrelVisible);
  const double c = line("one_window_bench ready", referenceReady);
  const double d = line("Lantrel ready (painted)", lantrelReady);
  std::printf("ratio of medians: visible %.2f, ready %.2f\n", a > 0 ? b / a : 0.0, c > 0 ? d / c : 0.0);
  if (!also.empty()) {
    const std::string name(also.begin(), also.end());
    const double e = line((name + " visible").c_str(), alsoVisible);
    const double f = line((name + " ready (painted)").c_str(), alsoReady);
    std::printf("ratio of medians for %s: visible %.2f, ready %.2f\n", name.c_str(), a > 0 ? e / a : 0.0,
                c > 0 ? f / c : 0.0);
  }
  return 0;
}
