// The per-process reader thread: reads one DrawNotification at a time from
// the notification pipe and posts the Wintab messages to the windows that own
// this process's contexts. When the service goes away it waits for a service
// that starts again and reads that one's pipe.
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

  explicit DrawingPipeReader(WintabLibrary& library) : m_Library(library) {}

  // Takes the pipe over.
  bool Start(ScopedHandle pipe);

  // At unload, under the loader lock, where waiting for a thread to end
  // would deadlock: makes the thread leave the library's code for good
  // (it ends once the loader lock is free) and waits until it has. Then
  // cancels its pending read and closes the pipe. False when the thread did
  // not answer in time: whatever it may still touch must then stay alive.
  bool StopForUnload(DWORD timeoutMs);

  DWORD ThreadId() const { return m_ThreadId; }

 private:
  static DWORD WINAPI ThreadMain(void* self);
  void DrawingPipeReaderLoop();
  // Reads and dispatches notifications until the pipe breaks.
  void ReadNotifications();
  void Dispatch(const DrawNotification& notification);
  // Makes the thread leave the library (through two APCs) and waits for it.
  bool EndThread(DWORD timeoutMs);
  // Once the library is being unloaded: waits where nothing but those APCs
  // can end the wait. An alertable wait on a signalled event returns without
  // running them (under Wine), so with its pipe full the thread would
  // otherwise go on reading.
  [[noreturn]] static void AwaitUnload();

  WintabLibrary& m_Library;
  ScopedHandle m_Pipe;  // empty while the service is gone
  ScopedHandle m_Thread;
  DWORD m_ThreadId = 0;
  ScopedHandle m_ReadDone;  // event of the overlapped read
  ScopedHandle m_LeftLibrary;
  std::atomic<bool> m_Unloading{false};
  OVERLAPPED m_Overlapped = {};
  DrawNotification m_Record = {};
};

}  // namespace corv::wintab
