// Freezes a whole process from one of its threads, as a debugger break, a
// garbage collection or a machine under load does: every other thread of the
// process (a Wintab library's reader among them) is suspended for a while.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

namespace corv::test {

// Suspends every other thread of this process, sleeps ms and resumes them.
// The calling thread must not need a lock another thread may hold meanwhile
// (no allocation, no stdio) until this returns.
inline void FreezeProcess(DWORD ms) {
  constexpr int kMaxThreads = 256;
  HANDLE frozen[kMaxThreads];
  int count = 0;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot != INVALID_HANDLE_VALUE) {
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more && count < kMaxThreads;
         more = Thread32Next(snapshot, &entry)) {
      if (entry.th32OwnerProcessID != GetCurrentProcessId() || entry.th32ThreadID == GetCurrentThreadId()) continue;
      const HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
      if (thread == nullptr) continue;
      if (SuspendThread(thread) == static_cast<DWORD>(-1)) {
        CloseHandle(thread);
        continue;
      }
      frozen[count++] = thread;
    }
    CloseHandle(snapshot);
  }
  Sleep(ms);
  for (int i = 0; i < count; ++i) {
    ResumeThread(frozen[i]);
    CloseHandle(frozen[i]);
  }
}

}  // namespace corv::test
