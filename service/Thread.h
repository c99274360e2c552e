// Base of the service's long-running objects: one thread whose body is Run.
#pragma once

#include <windows.h>

#include "shared/win/ScopedHandle.h"

namespace corv {

class CThread {
 public:
  CThread() = default;
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;
  // Closes the thread handle; the owner has waited for the thread first.
  virtual ~CThread() = default;

  // The thread body; the base does nothing.
  virtual void Run() {}

  // Starts Run on a new thread; false when the thread could not be created.
  bool Start();
  bool IsStarted() const { return m_Thread.valid(); }
  HANDLE ThreadHandle() const { return m_Thread.get(); }
  // Waits until the thread has ended, at most timeoutMs; true when it has
  // ended or never started.
  bool Join(DWORD timeoutMs = INFINITE);

 protected:
  ScopedHandle m_Thread;
};

// Removes every message waiting in the calling thread's queue. A thread
// without a message loop that calls SendInput can find input messages
// queued to it, which nothing else would ever take away.
void DiscardThreadMessages();

// Start routine of every CThread: runs the object's Run and returns 0.
unsigned __stdcall ThreadEntry(void* object);

}  // namespace corv
