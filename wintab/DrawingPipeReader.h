// The per-process reader thread: reads one DrawNotification at a time from
// the notification pipe and posts the Wintab messages to the windows that own
// this process's contexts. When the service goes away it waits for a service
// that starts again and reads that one's pipe.
//
// Each load has a reader object of its own on the heap: what the thread's
// read and waits name (pipe, events, the record being read) must outlive an
// unload that could not wait for them, and a later load starts afresh.
#pragma once

#include <windows.h>

#include <atomic>

#include "shared/core/DrawProtocol.h"
#include "shared/win/ScopedHandle.h"

namespace corv::wintab {

class WintabLibrary;

class DrawingPipeReader {
 public:
  // How often the thread looks for a service that started again.
  static constexpr DWORD kReconnectIntervalMs = 250;
  // How long a reader that did not leave in time, resumed, gets to leave.
  static constexpr DWORD kResumedWaitMs = 1000;

  explicit DrawingPipeReader(WintabLibrary& library) : m_Library(library) {}
  // Reached only once the thread has left or never ran: a pipe nobody took
  // out (the thread could not be started) is closed here.
  ~DrawingPipeReader() { ClosePipeHandle(); }

  // Takes the pipe over.
  bool Start(ScopedHandle pipe);

  // From the library's entry point on every new thread: marks that the
  // reader thread has begun. The system calls it under the loader lock
  // during the thread's start-up, before the thread's APCs and its start
  // routine: unloading, under the same lock, sees either the mark or a thread
  // that will run the APCs queued to it before it runs any of this library.
  void ThreadAttached();

  // At unload, under the loader lock, where waiting for a thread to end
  // would deadlock: makes sure the thread never runs the library's code
  // again, and closes the pipe. The thread leaves the library for good (it
  // ends once the loader lock is free) or, when it does not in time, is
  // suspended for good. False when this object must outlive the unload: a
  // read the thread left may still complete into it, or the thread is held
  // in a wait that names its members.
  bool StopForUnload(DWORD timeoutMs);

 private:
  static DWORD WINAPI ThreadMain(void* self);
  void DrawingPipeReaderLoop();
  // Reads and dispatches notifications until the pipe breaks.
  void ReadNotifications();
  // Until a service that started again is reached.
  void Reconnect();
  void Dispatch(const DrawNotification& notification);
  // A thread that has not begun ends through an APC before its start
  // routine; nobody waits for it. False when that could not be arranged
  // and it is held instead.
  bool EndBeforeBeginning();
  // Makes the thread leave the library (through two APCs) and waits for it.
  bool EndThread(DWORD timeoutMs);
  bool HasLeft(DWORD timeoutMs) const;
  // For a thread that did not leave in time: true once it is suspended for
  // good, false when it left meanwhile.
  bool HoldForGood();
  // Cancels the read the thread may have left and closes the pipe. True
  // once no read can complete into this object any more.
  bool ClosePipe(DWORD timeoutMs);
  // Whoever closes the pipe, the thread or the unload, takes it out of
  // m_Pipe first: each handle value is closed once, and the unload never
  // cancels or closes a value that the thread closed (and the process may
  // have given to something else since).
  HANDLE TakePipe() { return m_Pipe.exchange(nullptr); }
  void ClosePipeHandle();
  // Once the library is being unloaded: waits where nothing but those APCs
  // can end the wait. An alertable wait on a signalled event returns without
  // running them (under Wine), so with its pipe full the thread would
  // otherwise go on reading.
  [[noreturn]] void AwaitUnload();

  WintabLibrary& m_Library;
  std::atomic<HANDLE> m_Pipe{nullptr};  // null while the service is gone
  ScopedHandle m_Thread;
  DWORD m_ThreadId = 0;
  ScopedHandle m_ReadDone;  // event of the overlapped read; set while none is pending
  ScopedHandle m_LeftLibrary;
  std::atomic<bool> m_Begun{false};
  std::atomic<bool> m_Unloading{false};
  // Set from just before to just after each of the thread's alertable waits:
  // there it holds no lock, so it may be suspended for good.
  std::atomic<bool> m_Parked{false};
  OVERLAPPED m_Overlapped = {};
  DrawNotification m_Record = {};
};

}  // namespace corv::wintab
