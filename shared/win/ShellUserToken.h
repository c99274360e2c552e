// The access token of the desktop shell's process: the logged-on user whose
// application-data folder holds the user settings. Used by the service and by
// the diagnose tool.
#pragma once

#include <windows.h>

namespace corv {

// How the shell's process is looked for. The defaults wait for "explorer.exe"
// for as long as it takes, looking every 2 s; tests shorten the wait.
struct ShellSearch {
  const wchar_t* ExeName = L"explorer.exe";
  DWORD RetryMs = 2000;
  unsigned Attempts = 0;  // 0: no limit
};

// Opens the token of the first process whose executable file name equals
// search.ExeName (case ignored), with TOKEN_ALL_ACCESS, into `token`; the
// caller closes it. While no such process exists it waits search.RetryMs and
// looks again. False when no process snapshot can be taken, the process or its
// token cannot be opened, or the attempts ran out.
bool GetShellUserToken(HANDLE& token, const ShellSearch& search = ShellSearch());

}  // namespace corv
