// Holds "Local\DrawProtocolMutex", which guards the context slots across every
// process that loaded the library. Without a mutex (it could not be created)
// nothing is waited for. An abandoned mutex (its owner died holding it) is
// taken over: the slots it guarded are written whole under it.
#pragma once

#include <windows.h>

namespace corv::wintab {

class ContextMutexLock {
 public:
  explicit ContextMutexLock(HANDLE mutex, DWORD timeoutMs = INFINITE) {
    if (mutex == nullptr) return;
    const DWORD result = WaitForSingleObject(mutex, timeoutMs);
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) m_Mutex = mutex;
    m_TimedOut = result == WAIT_TIMEOUT;
  }
  ~ContextMutexLock() {
    if (m_Mutex != nullptr) ReleaseMutex(m_Mutex);
  }
  ContextMutexLock(const ContextMutexLock&) = delete;
  ContextMutexLock& operator=(const ContextMutexLock&) = delete;

  // False only when a bounded wait ran out.
  bool Acquired() const { return !m_TimedOut; }

 private:
  HANDLE m_Mutex = nullptr;
  bool m_TimedOut = false;
};

}  // namespace corv::wintab
