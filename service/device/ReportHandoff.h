// The reports of one tablet on their way from its read thread to its
// processing thread: the queue under a slim lock, and a condition variable
// the processing thread sleeps on while the queue is empty. Handing a report
// over costs no kernel object (and under Wine no wineserver round trip), and
// the sleeper is woken only when it sleeps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "service/device/core/ReportQueue.h"
#include "shared/win/SrwLock.h"

namespace corv {

class ReportHandoff {
 public:
  // The read thread: queues the first 16 bytes of a report (a full queue
  // drops its oldest). False for no bytes.
  bool Push(const uint8_t* bytes, size_t length);
  // The processing thread: the oldest report, sleeping until one is queued;
  // false once stopped (reports still queued are not handed out).
  bool Take(uint8_t (&record)[ReportQueue::kRecordBytes]);
  // Any thread: from now on Take returns false, a sleeping Take at once.
  void Stop();
  // Drops what is queued.
  void Clear();

 private:
  SrwMutex m_Lock;
  SrwCondition m_Queued;
  ReportQueue m_Queue;
  bool m_Stopped = false;
  bool m_TakerAsleep = false;
};

}  // namespace corv
