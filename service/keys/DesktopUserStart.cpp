#include "service/keys/DesktopUserStart.h"

#include <windows.h>

#include <cstdio>

#include "shared/win/ScopedHandle.h"
#include "shared/win/ShellUserToken.h"
#include "shared/win/WideText.h"

namespace corv {
namespace {

// A primary token of the desktop shell's process. Looked for once: a key
// press must not wait for a shell that is not there.
bool OpenShellToken(ScopedHandle* token) {
  HANDLE shell = nullptr;
  ShellSearch once;
  once.Attempts = 1;
  const bool opened = GetShellUserToken(shell, once);
  ScopedHandle shellToken(shell);
  if (!opened) return false;
  const DWORD access = TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT |
                       TOKEN_ADJUST_SESSIONID;
  HANDLE primary = nullptr;
  if (!DuplicateTokenEx(shellToken.get(), access, nullptr, SecurityImpersonation, TokenPrimary, &primary)) {
    return false;
  }
  token->reset(primary);
  return true;
}

}  // namespace

bool StartAsDesktopUser(const std::u16string& program, const std::u16string& commandLine) {
  if (program.empty()) return false;
  ScopedHandle token;
  if (!OpenShellToken(&token)) {
    std::printf("StartAsDesktopUser: no desktop shell token (%lu)\n", GetLastError());
    return false;
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started = {};
  // The program is named on its own, so nothing in the command line can
  // choose what runs; the system may write into the command-line buffer.
  std::wstring line = ToWide(commandLine);
  if (!CreateProcessWithTokenW(token.get(), 0, Wide(program.c_str()), line.data(), 0, nullptr, nullptr, &startup,
                               &started)) {
    std::printf("StartAsDesktopUser: CreateProcessWithTokenW Error %lu\n", GetLastError());
    return false;
  }
  // Nothing waits for the program.
  ScopedHandle thread(started.hThread);
  ScopedHandle process(started.hProcess);
  return true;
}

std::u16string DesktopShellProgram() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return u"";
  std::u16string program = FromWide(std::wstring_view(folder, length));
  if (program.back() != u'\\') program += u'\\';
  return program + u"explorer.exe";
}

}  // namespace corv
