#include "wintab/DrawingPipeClient.h"

#include <string>

#include "shared/core/DrawProtocol.h"
#include "shared/core/ServiceMessages.h"
#include "shared/win/IsUserAdmin.h"

namespace corv::wintab {
namespace {

const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// Starts the service in a console of its own. The path has a space, so it
// goes in as the application name, not only on the command line.
void StartService() {
  std::wstring commandLine = std::wstring(L"\"") + kServicePath + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (CreateProcessW(kServicePath, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                     &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

}  // namespace

bool ConnectDrawingPipe(HANDLE* pipe) {
  *pipe = INVALID_HANDLE_VALUE;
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
    if (WaitNamedPipeW(Wide(kDrawingPipeName), 1000)) {
      const HANDLE h = CreateFileW(Wide(kDrawingPipeName), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_OVERLAPPED, nullptr);
      if (h != INVALID_HANDLE_VALUE) {
        DWORD mode = PIPE_READMODE_MESSAGE;
        SetNamedPipeHandleState(h, &mode, nullptr, nullptr);
        *pipe = h;
        return true;
      }
      if (GetLastError() == ERROR_PIPE_BUSY) continue;
      return false;
    }
    if (!mayStart) return false;
    StartService();
    mayStart = false;
    Sleep(3000);
  }
}

}  // namespace corv::wintab
