// The per-process reader thread: reads one DrawNotification at a time from
// the notification pipe and posts the Wintab messages to the windows that own
// this process's contexts.
#pragma once

#include <windows.h>

#include "shared/core/DrawProtocol.h"

namespace corv::wintab {

class WintabLibrary;

class DrawingPipeReader {
 public:
  explicit DrawingPipeReader(WintabLibrary& library) : m_Library(library) {}

  bool Start(HANDLE pipe);

  // At unload, under the loader lock, where waiting for a thread to end
  // would deadlock: makes the thread leave the library's code for good
  // (it ends once the loader lock is free) and waits until it has. Then
  // cancels its pending read. False when the thread did not answer in
  // time: whatever it may still touch must then stay alive.
  bool StopForUnload(DWORD timeoutMs);

  DWORD ThreadId() const { return m_ThreadId; }

 private:
  static DWORD WINAPI ThreadMain(void* self);
  void DrawingPipeReaderLoop();
  void Dispatch(const DrawNotification& notification);

  WintabLibrary& m_Library;
  HANDLE m_Pipe = INVALID_HANDLE_VALUE;
  HANDLE m_Thread = nullptr;
  DWORD m_ThreadId = 0;
  HANDLE m_ReadDone = nullptr;  // event of the overlapped read
  HANDLE m_LeftLibrary = nullptr;
  OVERLAPPED m_Overlapped = {};
  DrawNotification m_Record = {};
};

}  // namespace corv::wintab
