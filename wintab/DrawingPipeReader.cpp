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
  m_Pipe.store(pipe.release());
  // Each read resets it as it begins.
  m_ReadDone.reset(CreateEventW(nullptr, TRUE, TRUE, nullptr));
  m_LeftLibrary.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!m_ReadDone || !m_LeftLibrary) return false;
  m_Thread.reset(CreateThread(nullptr, 0, &DrawingPipeReader::ThreadMain, this, 0, &m_ThreadId));
  return m_Thread.valid();
}

void DrawingPipeReader::ThreadAttached() {
  if (m_Thread && GetCurrentThreadId() == m_ThreadId) m_Begun.store(true);
}

DWORD WINAPI DrawingPipeReader::ThreadMain(void* self) {
  static_cast<DrawingPipeReader*>(self)->DrawingPipeReaderLoop();
  return 0;
}

// Never returns: unloading ends the thread from one of its alertable waits.
void DrawingPipeReader::DrawingPipeReaderLoop() {
  for (;;) {
    ReadNotifications();
    ClosePipeHandle();
    // The service has ended. A service started again joins the section this
    // process keeps open, so its contexts and queues carry on once the new
    // pipe is read.
    Reconnect();
  }
}

void DrawingPipeReader::Reconnect() {
  for (;;) {
    ScopedHandle pipe;
    const bool connected = ReconnectDrawingPipe(pipe, kReconnectIntervalMs);
    m_Pipe.store(pipe.release());
    if (m_Unloading.load()) {
      // A pipe kept now would hold one of the service's client slots for
      // the rest of the process.
      ClosePipeHandle();
      AwaitUnload();
    }
    if (connected) return;
    m_Parked.store(true);
    SleepEx(kReconnectIntervalMs, TRUE);
    m_Parked.store(false);
  }
}

void DrawingPipeReader::ReadNotifications() {
  bool discarding = false;  // the rest of a message longer than a notification
  for (;;) {
    m_Overlapped = {};
    m_Overlapped.hEvent = m_ReadDone.get();
    DWORD read = 0;
    const HANDLE pipe = m_Pipe.load();
    BOOL done = ReadFile(pipe, &m_Record, sizeof m_Record, nullptr, &m_Overlapped);
    const DWORD error = done ? ERROR_SUCCESS : GetLastError();
    if (done || error == ERROR_IO_PENDING || error == ERROR_MORE_DATA) {
      // Alertable, so that unloading can end the thread from here.
      m_Parked.store(true);
      while (WaitForSingleObjectEx(m_ReadDone.get(), INFINITE, TRUE) == WAIT_IO_COMPLETION) {
      }
      m_Parked.store(false);
      if (m_Unloading.load()) AwaitUnload();
      done = GetOverlappedResult(pipe, &m_Overlapped, &read, FALSE);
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
  // Never the case (the thread calls nothing that unloads), and it could
  // not stop itself.
  if (GetCurrentThreadId() == m_ThreadId) return false;
  if (!m_Begun.load()) return EndBeforeBeginning();
  if (EndThread(timeoutMs) || !HoldForGood()) {
    // It runs nothing but kernel32's ExitThread now. Left in its read wait,
    // it left the read pending; left between two tries to reconnect, it has
    // no pipe.
    return ClosePipe(timeoutMs);
  }
  // Held for good: its pipe still goes, so that the service frees the
  // client slot at its next write. A read it left may complete into this
  // object at any time, and its wait names the events.
  ClosePipe(0);
  return false;
}

bool DrawingPipeReader::ClosePipe(DWORD timeoutMs) {
  const HANDLE pipe = TakePipe();
  if (pipe == nullptr) return true;
  CancelIoEx(pipe, nullptr);
  // Set by the read's end, and still set when none was pending.
  const bool settled = WaitForSingleObject(m_ReadDone.get(), timeoutMs) == WAIT_OBJECT_0;
  CloseHandle(pipe);
  return settled;
}

void DrawingPipeReader::ClosePipeHandle() {
  if (const HANDLE pipe = TakePipe()) CloseHandle(pipe);
}

// It waits for the loader lock, which this unload holds, in its start-up;
// once the lock is free it runs the APC and ends there, without touching the
// library or this object. Not suspended: a thread frozen in its start-up may
// take part in the loader's bookkeeping, and later loads could hang on it.
bool DrawingPipeReader::EndBeforeBeginning() {
  const PAPCFUNC exitThread = KernelApc("ExitThread");
  if (exitThread != nullptr && QueueUserAPC(exitThread, m_Thread.get(), 0)) {
    ClosePipeHandle();  // it never read it
    return true;
  }
  // Held before its start routine, rather than let it run into an unloaded library.
  SuspendThread(m_Thread.get());
  ClosePipeHandle();
  return false;
}

void DrawingPipeReader::AwaitUnload() {
  m_Parked.store(true);
  for (;;) SleepEx(INFINITE, TRUE);
}

bool DrawingPipeReader::EndThread(DWORD timeoutMs) {
  // The thread runs both APCs at its next alertable wait, one after the
  // other, without returning to this library in between.
  m_Unloading.store(true);
  const PAPCFUNC setEvent = KernelApc("SetEvent");
  const PAPCFUNC exitThread = KernelApc("ExitThread");
  if (setEvent == nullptr || exitThread == nullptr ||
      !QueueUserAPC(setEvent, m_Thread.get(), reinterpret_cast<ULONG_PTR>(m_LeftLibrary.get())) ||
      !QueueUserAPC(exitThread, m_Thread.get(), 0)) {
    return false;
  }
  return HasLeft(timeoutMs);
}

bool DrawingPipeReader::HasLeft(DWORD timeoutMs) const {
  const HANDLE waits[] = {m_LeftLibrary.get(), m_Thread.get()};
  const DWORD result = WaitForMultipleObjects(2, waits, FALSE, timeoutMs);
  return result == WAIT_OBJECT_0 || result == WAIT_OBJECT_0 + 1;
}

// The system may not have run the thread for the whole wait. Suspended where
// it holds nothing, it may stay suspended for good: a thread whose suspend
// count is above zero is never scheduled, so the library may go from under
// it (nobody resumes it more often than they suspended it). Elsewhere it may
// hold a lock the process needs (the heap's, inside a system call): it is
// resumed and gets a second wait to leave. A thread that has not reached a
// wait even then is held where it is: running it on would mean running an
// unloaded library, and waiting on would hang the loader on a thread the
// system does not run.
bool DrawingPipeReader::HoldForGood() {
  for (int round = 0;; ++round) {
    // Fails only for a thread that has ended, or cannot be held: then at
    // least its memory stays.
    if (SuspendThread(m_Thread.get()) == static_cast<DWORD>(-1)) return !HasLeft(0);
    // The suspension takes effect by the time the thread's context can be read.
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    GetThreadContext(m_Thread.get(), &context);
    if (HasLeft(0)) {
      ResumeThread(m_Thread.get());  // on its way out of the thread through the APCs
      return false;
    }
    if (m_Parked.load() || round == 1) return true;
    ResumeThread(m_Thread.get());
    if (HasLeft(kResumedWaitMs)) return false;
  }
}

}  // namespace corv::wintab
