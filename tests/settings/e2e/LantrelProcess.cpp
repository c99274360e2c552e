/*
 * Runs a program as a separate process and watches it from outside: windows are found through the
 * window manager, and readiness is polled with WaitUntil. Start keeps the process handle, which
 * the destructor uses to end the process if it still runs.
 */
#include "tests/settings/e2e/LantrelProcess.h"

namespace corv::testing {
namespace {

// Stops at the first visible child with an update region; hidden children are skipped because they
// get no painting while hidden.
BOOL CALLBACK FindPendingPaint(HWND child, LPARAM pending) {
  if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
    *reinterpret_cast<bool*>(pending) = true;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  // The condition is tested before the clock, so one that already holds succeeds even with a
  // timeout of 0.
  while (!done()) {
    if (GetTickCount64() > end) return false;
    Sleep(50);
  }
  return true;
}

std::wstring WindowText(HWND hwnd) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return text;
}

bool Painted(HWND window) {
  if (!window || !IsWindowVisible(window)) return false;
  DWORD_PTR answer = 0;
  // WM_NULL asks for nothing, so an answer shows only that the window's thread handles messages.
  if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &answer)) return false;
  bool pending = GetUpdateRect(window, nullptr, FALSE) != FALSE;
  if (!pending) EnumChildWindows(window, FindPendingPaint, reinterpret_cast<LPARAM>(&pending));
  return !pending;
}

void MouseTo(POINT p, DWORD buttons) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute input spans 0 to 65535 over the primary screen: at a width of 1920, x 1919 gives
  // 65535 and x 960 gives 32784.
  input.mi.dx = p.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = p.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
  SendInput(1, &input, sizeof input);
  // Paces the pointer as a hand does: no other process can see when Lantrel
  // has taken it; what it does is waited for afterwards.
  Sleep(120);
}

HWND ChildWith(HWND parent, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        // GetDlgItem looks at direct children only, so each descendant is tried as the control's
        // parent.
        if (GetDlgItem(child, s->id)) {
          s->found = child;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND DialogWith(int id) {
  for (HWND dialog = FindWindowW(L"#32770", nullptr); dialog;
       dialog = FindWindowExW(nullptr, dialog, L"#32770", nullptr)) {
    if (IsWindowVisible(dialog) && GetDlgItem(dialog, id)) return dialog;
  }
  return nullptr;
}

bool LantrelProcess::Start(const std::wstring& arguments, const std::wstring& folder, const std::wstring& program) {
  std::wstring command = L"\"" + folder + program + L"\"";
  if (!arguments.empty()) command += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // CreateProcessW may write into its command line, so it gets the string's own mutable buffer.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &info)) {
    return false;
  }
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  return true;
}

LantrelProcess::~LantrelProcess() {
  if (process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 1);
    // Termination is asynchronous; this gives the process up to 5 seconds to be gone.
    WaitForSingleObject(process_, 5000);
  }
  if (process_) CloseHandle(process_);
}

}  // namespace corv::testing
