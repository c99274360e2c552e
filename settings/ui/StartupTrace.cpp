/*
 * Appends timed lines to a file named by the environment. The file is opened at the first call and
 * kept open, so setting the variable later has no effect.
 */
#include "settings/ui/StartupTrace.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "shared/win/ScopedHandle.h"

namespace corv::ui {

namespace {

ScopedHandle OpenTraceFile() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"LANTREL_STARTUP_TRACE", path, MAX_PATH);
  // When the path does not fit, the call returns the size needed, so path is not usable then.
  if (length == 0 || length >= MAX_PATH) return {};
  return ScopedHandle(CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

void TraceStartup(const char* what) {
  static const ScopedHandle file = OpenTraceFile();
  if (!file) return;
  static const double ticksPerMs = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  char line[160];
  const int length = std::snprintf(line, sizeof line, "%.3f %s\n", static_cast<double>(now.QuadPart) / ticksPerMs, what);
  if (length <= 0) return;
  DWORD written = 0;
  // snprintf returns the length before truncation, so the count is held to the 159 characters line
  // can contain.
  WriteFile(file.get(), line, static_cast<DWORD>(std::min<int>(length, sizeof line - 1)), &written, nullptr);
}

}  // namespace corv::ui
