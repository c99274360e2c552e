#include "wintab/DrawingPipeClient.h"

#include <string>

#include "shared/core/DrawProtocol.h"
#include "shared/core/ServiceMessages.h"
#include "shared/win/IsUserAdmin.h"
#include "shared/win/WideText.h"

namespace corv::wintab {
namespace {

// Starts the service in a console of its own. The path has a space, so it
// goes in as the application name, not only on the command line.
void StartService() {
  std::wstring commandLine = std::wstring(L"\"") + kServicePath + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (CreateProcessW(kServicePath, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                     &startup, &process)) {
    const ScopedHandle thread(process.hThread);
    const ScopedHandle started(process.hProcess);
  }
}

enum class PipeOpen { Opened, NoInstance, Failed };

// Waits up to waitMs for a free instance and opens it; a busy instance
// (taken by another client meanwhile) goes back to the wait.
PipeOpen OpenDrawingPipe(ScopedHandle& pipe, DWORD waitMs) {
  for (;;) {
    if (!WaitNamedPipeW(Wide(kDrawingPipeName), waitMs)) return PipeOpen::NoInstance;
    const HANDLE h = CreateFileW(Wide(kDrawingPipeName), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OVERLAPPED, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      DWORD mode = PIPE_READMODE_MESSAGE;
      SetNamedPipeHandleState(h, &mode, nullptr, nullptr);
      pipe.reset(h);
      return PipeOpen::Opened;
    }
    if (GetLastError() != ERROR_PIPE_BUSY) return PipeOpen::Failed;
  }
}

}  // namespace

bool ConnectDrawingPipe(ScopedHandle& pipe) {
  const HWND service = FindWindowW(Wide(kServiceWindowClass), L"");
  bool mayStart = true;
  if (service != nullptr) {
    if (IsUserAdmin()) {
      // A service without administrator rights ends on this and is started
      // again, elevated, below; an elevated one ignores it.
      PostMessageW(service, WM_SERVICE_EXIT, 0, 0);
      Sleep(3000);
    } else {
      mayStart = false;
    }
  }
  for (;;) {
    const PipeOpen result = OpenDrawingPipe(pipe, 1000);
    if (result != PipeOpen::NoInstance) return result == PipeOpen::Opened;
    if (!mayStart) return false;
    StartService();
    mayStart = false;
    Sleep(3000);
  }
}

bool ReconnectDrawingPipe(ScopedHandle& pipe, DWORD waitMs) {
  return OpenDrawingPipe(pipe, waitMs) == PipeOpen::Opened;
}

}  // namespace corv::wintab
