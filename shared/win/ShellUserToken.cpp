/*
 * Finds the shell's process in a snapshot of running processes and opens its access token.
 * GetShellUserToken repeats the search in OpenShellToken while the process is absent, and gives up
 * at once on other failures.
 */
#include "shared/win/ShellUserToken.h"

#include <tlhelp32.h>

#include "shared/win/ScopedHandle.h"

namespace corv {

namespace {

// NoProcess is the one result worth another look, as the shell may not have started yet.
enum class Found { Opened, Failed, NoProcess, NoSnapshot };

Found OpenShellToken(const wchar_t* exeName, HANDLE& token) {
  const ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return Found::NoSnapshot;
  PROCESSENTRY32W entry = {};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof(entry);
  Found result = Found::NoProcess;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (CompareStringOrdinal(entry.szExeFile, -1, exeName, -1, TRUE) != CSTR_EQUAL) continue;
    result = Found::Failed;
    const ScopedHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, entry.th32ProcessID));
    if (process && OpenProcessToken(process.get(), TOKEN_ALL_ACCESS, &token)) result = Found::Opened;
    // Only the first match is tried, even when it could not be opened.
    break;
  }
  return result;
}

}  // namespace

bool GetShellUserToken(HANDLE& token, const ShellSearch& search) {
  token = nullptr;
  for (unsigned attempt = 1;; ++attempt) {
    switch (OpenShellToken(search.ExeName, token)) {
      case Found::Opened:
        return true;
      case Found::Failed:
      case Found::NoSnapshot:
        token = nullptr;
        return false;
      case Found::NoProcess:
        break;
    }
    // Three attempts mean two sleeps: there is no wait after the last look.
    if (search.Attempts != 0 && attempt >= search.Attempts) return false;
    Sleep(search.RetryMs);
  }
}

}  // namespace corv
