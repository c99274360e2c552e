/*
 * A ring of fixed-size records addressed by head and count, so queuing and taking move indexes and
 * never shift records.
 */
#include "service/device/core/ReportQueue.h"

#include <algorithm>
#include <cstring>

namespace corv {

bool ReportQueue::Push(const uint8_t* bytes, size_t length) {
  if (bytes == nullptr || length == 0) return false;
  if (m_Count == kCapacity) {
    // In a full ring the write slot is the head's own, so the oldest record gives way first.
    m_Head = (m_Head + 1) % kCapacity;
    --m_Count;
  }
  uint8_t* record = m_Records[(m_Head + m_Count) % kCapacity];
  std::memset(record, 0, kRecordBytes);
  std::memcpy(record, bytes, std::min(length, kRecordBytes));
  ++m_Count;
  return true;
}

bool ReportQueue::Pop(uint8_t record[kRecordBytes]) {
  if (m_Count == 0) return false;
  std::memcpy(record, m_Records[m_Head], kRecordBytes);
  m_Head = (m_Head + 1) % kCapacity;
  --m_Count;
  return true;
}

void ReportQueue::Clear() {
  m_Head = 0;
  m_Count = 0;
}

}  // namespace corv
