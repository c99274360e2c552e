// What the settings application's end-to-end tests share: a Lantrel process
// of a given program folder, ended when the test is over, and waiting on a
// condition, and finding its windows.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "tests/support/ScriptedService.h"

namespace corv::testing {

// True once done() holds; false when timeoutMs passed first.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs);

inline HWND MainWindow() { return FindWindowW(L"Lantrel", L""); }

std::wstring WindowText(HWND hwnd);

// Shown, answering, and nothing of it left to paint.
bool Painted(HWND window);

// The pointer moved to screen point p with the given button flags
// (MOUSEEVENTF_LEFTDOWN ...), through the system's input as a user's mouse.
void MouseTo(POINT p, DWORD buttons = 0);

// A window below parent (at any depth) that has a control `id`, or null: a
// page of the main window, found by one of its controls.
HWND ChildWith(HWND parent, int id);

// A visible top-level dialog (of any process) that has a control `id`, or
// null.
HWND DialogWith(int id);

class LantrelProcess {
 public:
  LantrelProcess() = default;
  LantrelProcess(const LantrelProcess&) = delete;
  LantrelProcess& operator=(const LantrelProcess&) = delete;
  ~LantrelProcess();

  // program (default Lantrel.exe) of folder (with a trailing backslash), by
  // default the folder of this test.
  bool Start(const std::wstring& arguments = L"", const std::wstring& folder = ScriptedService::ProgramFolder(),
             const std::wstring& program = L"Lantrel.exe");
  bool Ended(DWORD timeoutMs) const { return WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0; }

 private:
  HANDLE process_ = nullptr;
};

}  // namespace corv::testing
