/*
 * Passes reports between two threads through a queue and two flags, all guarded by one lock.
 */
#include "service/device/ReportHandoff.h"

#include <mutex>

namespace corv {

bool ReportHandoff::Push(const uint8_t* bytes, size_t length) {
  bool wake = false;
  {
    std::lock_guard<SrwMutex> hold(m_Lock);
    if (!m_Queue.Push(bytes, length)) return false;
    wake = m_TakerAsleep;
    // Cleared here so that further pushes before the taker runs do not wake it again.
    m_TakerAsleep = false;
  }
  if (wake) m_Queued.WakeOne();
  return true;
}

bool ReportHandoff::Take(uint8_t (&record)[ReportQueue::kRecordBytes]) {
  std::lock_guard<SrwMutex> hold(m_Lock);
  // Waking proves nothing, so both conditions are tested again; stopping wins over queued reports.
  while (!m_Stopped && !m_Queue.Pop(record)) {
    m_TakerAsleep = true;
    m_Queued.Wait(m_Lock, INFINITE);
  }
  m_TakerAsleep = false;
  return !m_Stopped;
}

void ReportHandoff::Stop() {
  {
    std::lock_guard<SrwMutex> hold(m_Lock);
    m_Stopped = true;
  }
  m_Queued.WakeAll();
}

void ReportHandoff::Clear() {
  std::lock_guard<SrwMutex> hold(m_Lock);
  m_Queue.Clear();
}

}  // namespace corv
