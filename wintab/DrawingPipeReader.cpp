#include "wintab/DrawingPipeReader.h"

#include <utility>

#include "wintab/DrawingPipeClient.h"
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

bool DrawingPipeReader::Start(ScopedHandle pipe) {
  m_Pipe = std::move(pipe);
  m_ReadDone.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  m_LeftLibrary.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!m_ReadDone || !m_LeftLibrary) return false;
  m_Thread.reset(CreateThread(nullptr, 0, &DrawingPipeReader::ThreadMain, this, 0, &m_ThreadId));
  return m_Thread.valid();
}

DWORD WINAPI DrawingPipeReader::ThreadMain(void* self) {
  static_cast<DrawingPipeReader*>(self)->DrawingPipeReaderLoop();
  return 0;
}

// Never returns: unloading ends the thread from one of its alertable waits.
void DrawingPipeReader::DrawingPipeReaderLoop() {
  for (;;) {
    ReadNotifications();
    m_Pipe.reset();
    // The service has ended. A service started again joins the section this
    // process keeps open, so its contexts and queues carry on once the new
    // pipe is read.
    while (!ReconnectDrawingPipe(m_Pipe, kReconnectIntervalMs)) SleepEx(kReconnectIntervalMs, TRUE);
  }
}

void DrawingPipeReader::ReadNotifications() {
  bool discarding = false;  // the rest of a message longer than a notification
  for (;;) {
    m_Overlapped = {};
    m_Overlapped.hEvent = m_ReadDone.get();
    DWORD read = 0;
    BOOL done = ReadFile(m_Pipe.get(), &m_Record, sizeof m_Record, nullptr, &m_Overlapped);
    const DWORD error = done ? ERROR_SUCCESS : GetLastError();
    if (done || error == ERROR_IO_PENDING || error == ERROR_MORE_DATA) {
      // Alertable, so that unloading can end the thread from here.
      while (WaitForSingleObjectEx(m_ReadDone.get(), INFINITE, TRUE) == WAIT_IO_COMPLETION) {
      }
      if (m_Unloading.load(std::memory_order_acquire)) AwaitUnload();
      done = GetOverlappedResult(m_Pipe.get(), &m_Overlapped, &read, FALSE);
    }
    if (!done && GetLastError() == ERROR_MORE_DATA) {
      discarding = true;
      continue;
    }
    if (!done) return;  // the service has gone
    if (!discarding && read == sizeof m_Record) Dispatch(m_Record);
    discarding = false;
  }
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
    if (!IsEnabledContext(*map, h)) continue;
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
  if (!m_Thread) return true;
  if (GetCurrentThreadId() == m_ThreadId || !EndThread(timeoutMs)) {
    // The thread may still use the pipe, its events and its own handle.
    m_Pipe.release();
    m_ReadDone.release();
    m_LeftLibrary.release();
    m_Thread.release();
    return false;
  }
  // Left in its read wait: the read it left pending would complete into
  // this library's memory. Left between two tries to reconnect: no pipe.
  if (m_Pipe) {
    CancelIoEx(m_Pipe.get(), nullptr);
    DWORD ignored = 0;
    GetOverlappedResult(m_Pipe.get(), &m_Overlapped, &ignored, TRUE);
    m_Pipe.reset();
  }
  m_Thread.reset();
  m_ReadDone.reset();
  m_LeftLibrary.reset();
  return true;
}

void DrawingPipeReader::AwaitUnload() {
  for (;;) SleepEx(INFINITE, TRUE);
}

bool DrawingPipeReader::EndThread(DWORD timeoutMs) {
  // The thread runs both APCs at its next alertable wait, one after the
  // other, without returning to this library in between.
  m_Unloading.store(true, std::memory_order_release);
  const PAPCFUNC setEvent = KernelApc("SetEvent");
  const PAPCFUNC exitThread = KernelApc("ExitThread");
  if (setEvent == nullptr || exitThread == nullptr ||
      !QueueUserAPC(setEvent, m_Thread.get(), reinterpret_cast<ULONG_PTR>(m_LeftLibrary.get())) ||
      !QueueUserAPC(exitThread, m_Thread.get(), 0)) {
    return false;
  }
  const HANDLE waits[] = {m_LeftLibrary.get(), m_Thread.get()};
  const DWORD result = WaitForMultipleObjects(2, waits, FALSE, timeoutMs);
  return result == WAIT_OBJECT_0 || result == WAIT_OBJECT_0 + 1;
}

}  // namespace corv::wintab
