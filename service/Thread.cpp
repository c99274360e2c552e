/*
 * Runs an object's Run on a thread of its own; the kept handle tells Start and Join whether one
 * was started.
 */
#include "service/Thread.h"

#include <process.h>

namespace corv {

unsigned __stdcall ThreadEntry(void* object) {
  static_cast<CThread*>(object)->Run();
  return 0;
}

bool CThread::Start() {
  // The handle stays valid after Run ends, so an object starts only once.
  if (m_Thread.valid()) return false;
  m_Thread.reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadEntry, this, 0, nullptr)));
  return m_Thread.valid();
}

void DiscardThreadMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

bool CThread::Join(DWORD timeoutMs) {
  return !m_Thread.valid() || WaitForSingleObject(m_Thread.get(), timeoutMs) == WAIT_OBJECT_0;
}

}  // namespace corv
