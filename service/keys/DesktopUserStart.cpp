#include "service/keys/DesktopUserStart.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "shared/win/ShellUserToken.h"

namespace corv {
namespace {

class Handle {
 public:
  Handle() = default;
  ~Handle() {
    if (m_Handle) CloseHandle(m_Handle);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE* Out() { return &m_Handle; }
  HANDLE Get() const { return m_Handle; }
  void Reset(HANDLE handle) {
    if (m_Handle) CloseHandle(m_Handle);
    m_Handle = handle;
  }

 private:
  HANDLE m_Handle = nullptr;
};

// A primary token of the desktop shell's process. Looked for once: a key
// press must not wait for a shell that is not there.
bool OpenShellToken(Handle* token) {
  Handle shellToken;
  ShellSearch once;
  once.Attempts = 1;
  if (!GetShellUserToken(*shellToken.Out(), once)) return false;
  const DWORD access = TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT |
                       TOKEN_ADJUST_SESSIONID;
  return DuplicateTokenEx(shellToken.Get(), access, nullptr, SecurityImpersonation, TokenPrimary, token->Out()) != 0;
}

}  // namespace

bool OpenAsDesktopUser(const std::u16string& file) {
  const wchar_t* path = reinterpret_cast<const wchar_t*>(file.c_str());
  if (file.empty() || file.size() >= MAX_PATH) return false;
  // What "open" would run: the file itself, or the program associated with it.
  wchar_t program[MAX_PATH] = {};
  if (reinterpret_cast<INT_PTR>(FindExecutableW(path, nullptr, program)) <= 32) return false;
  std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
  if (lstrcmpiW(program, path) != 0) commandLine += L" \"" + std::wstring(path) + L"\"";

  Handle token;
  if (!OpenShellToken(&token)) {
    std::printf("OpenAsDesktopUser: no desktop shell token (%lu)\n", GetLastError());
    return false;
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started = {};
  if (!CreateProcessWithTokenW(token.Get(), 0, nullptr, commandLine.data(), 0, nullptr, nullptr, &startup,
                               &started)) {
    std::printf("OpenAsDesktopUser: CreateProcessWithTokenW Error %lu\n", GetLastError());
    return false;
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return true;
}

}  // namespace corv
