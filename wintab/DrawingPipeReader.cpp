#include "wintab/DrawingPipeReader.h"

#include "wintab/WintabLibrary.h"
#include "wintab/core/ContextSlots.h"
#include "wintab/core/WintabConstants.h"

namespace corv::wintab {
namespace {

// Kernel32's own entry points (not the import thunks inside this library):
// the thread runs them as APCs after the library may be gone.
PAPCFUNC KernelApc(const char* name) {
  return reinterpret_cast<PAPCFUNC>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

}  // namespace

bool DrawingPipeReader::Start(HANDLE pipe) {
  m_Pipe = pipe;
  m_ReadDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  m_LeftLibrary = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (m_ReadDone == nullptr || m_LeftLibrary == nullptr) return false;
  m_Thread = CreateThread(nullptr, 0, &DrawingPipeReader::ThreadMain, this, 0, &m_ThreadId);
  return m_Thread != nullptr;
}

DWORD WINAPI DrawingPipeReader::ThreadMain(void* self) {
  static_cast<DrawingPipeReader*>(self)->DrawingPipeReaderLoop();
  return 0;
}

void DrawingPipeReader::DrawingPipeReaderLoop() {
  bool discarding = false;  // the rest of a message longer than a notification
  for (;;) {
    m_Overlapped = {};
    m_Overlapped.hEvent = m_ReadDone;
    DWORD read = 0;
    BOOL done = ReadFile(m_Pipe, &m_Record, sizeof m_Record, nullptr, &m_Overlapped);
    const DWORD error = done ? ERROR_SUCCESS : GetLastError();
    if (done || error == ERROR_IO_PENDING || error == ERROR_MORE_DATA) {
      // Alertable, so that unloading can end the thread from here.
      while (WaitForSingleObjectEx(m_ReadDone, INFINITE, TRUE) == WAIT_IO_COMPLETION) {
      }
      done = GetOverlappedResult(m_Pipe, &m_Overlapped, &read, FALSE);
    }
    if (!done && GetLastError() == ERROR_MORE_DATA) {
      discarding = true;
      continue;
    }
    if (!done) break;  // the service has gone: no more messages for this load
    if (!discarding && read == sizeof m_Record) Dispatch(m_Record);
    discarding = false;
  }
  // Stay parked, alertable, until the library unloads; ending here could race
  // with an unload that waits for this thread to leave the library's code.
  for (;;) SleepEx(INFINITE, TRUE);
}

void DrawingPipeReader::Dispatch(const DrawNotification& notification) {
  DrawProtocolMap* map = m_Library.View();
  if (map == nullptr) return;
  const uint32_t serial = notification.NotifySerial;
  const uint8_t kind = notification.NotifyKind;
  for (int i = 0; i < kProcessContextCount; ++i) {
    const ProcessContext entry = m_Library.ProcessContextAt(i);
    if (entry.Handle == 0 || !entry.OwnWindow) continue;
    const int h = entry.Handle;
    // Another process may have closed the slot and opened it again for itself.
    if (!IsOpenContext(map, h) || static_cast<uint32_t>(map->ContextOwner[h]) != entry.Owner) continue;
    const HWND owner = OwnerWindow(entry.Owner);
    const uint32_t options = ContextOptions(*map, h);
    const LPARAM context = static_cast<LPARAM>(h);
    if (kind == NotifyEnterRange) {
      if (options & CXO_CSRMESSAGES) PostMessageW(owner, WT_CSRCHANGE, serial, context);
      PostMessageW(owner, WT_PROXIMITY, static_cast<WPARAM>(h), 0x10001);
      map->ProximitySerial[h] = serial;
    }
    if (options & CXO_MESSAGES) PostMessageW(owner, WT_PACKET, serial, context);
    if (kind == NotifyLeaveRange) PostMessageW(owner, WT_PROXIMITY, static_cast<WPARAM>(h), 0x10000);
  }
}

bool DrawingPipeReader::StopForUnload(DWORD timeoutMs) {
  if (m_Thread == nullptr) return true;
  if (GetCurrentThreadId() == m_ThreadId) return false;
  // The thread runs both APCs at its next alertable wait, one after the
  // other, without returning to this library in between.
  const PAPCFUNC setEvent = KernelApc("SetEvent");
  const PAPCFUNC exitThread = KernelApc("ExitThread");
  if (setEvent == nullptr || exitThread == nullptr ||
      !QueueUserAPC(setEvent, m_Thread, reinterpret_cast<ULONG_PTR>(m_LeftLibrary)) ||
      !QueueUserAPC(exitThread, m_Thread, 0)) {
    return false;
  }
  const HANDLE waits[] = {m_LeftLibrary, m_Thread};
  const DWORD result = WaitForMultipleObjects(2, waits, FALSE, timeoutMs);
  if (result != WAIT_OBJECT_0 && result != WAIT_OBJECT_0 + 1) return false;
  // The read it left pending would complete into this library's memory.
  CancelIoEx(m_Pipe, nullptr);
  DWORD ignored = 0;
  GetOverlappedResult(m_Pipe, &m_Overlapped, &ignored, TRUE);
  CloseHandle(m_Thread);
  CloseHandle(m_ReadDone);
  CloseHandle(m_LeftLibrary);
  m_Thread = nullptr;
  return true;
}

}  // namespace corv::wintab
