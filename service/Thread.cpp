#include "service/Thread.h"

#include <process.h>

namespace corv {

unsigned __stdcall ThreadEntry(void* object) {
  static_cast<CThread*>(object)->Run();
  return 0;
}

CThread::~CThread() {
  if (m_Thread != INVALID_HANDLE_VALUE) CloseHandle(m_Thread);
}

bool CThread::Start() {
  if (m_Thread != INVALID_HANDLE_VALUE) return false;
  uintptr_t handle = _beginthreadex(nullptr, 0, ThreadEntry, this, 0, nullptr);
  if (handle == 0) return false;
  m_Thread = reinterpret_cast<HANDLE>(handle);
  return true;
}

void DiscardThreadMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

bool CThread::Join(DWORD timeoutMs) {
  return m_Thread == INVALID_HANDLE_VALUE || WaitForSingleObject(m_Thread, timeoutMs) == WAIT_OBJECT_0;
}

}  // namespace corv
