// The report queue of one tablet: the read thread pushes every input report,
// the processing thread takes them in order. A full queue drops its oldest
// report so that a stalled processing thread never blocks reading. Not
// locked: the tablet guards it with its queue mutex.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corv {

class ReportQueue {
 public:
  static constexpr size_t kCapacity = 300;
  static constexpr size_t kRecordBytes = 16;

  // Copies the first min(length, 16) bytes into a zero-filled record.
  // Returns false (nothing queued) for no bytes.
  bool Push(const uint8_t* bytes, size_t length);
  // Takes the oldest record; false when the queue is empty.
  bool Pop(uint8_t record[kRecordBytes]);
  void Clear();
  size_t Count() const { return m_Count; }

 private:
  uint8_t m_Records[kCapacity][kRecordBytes] = {};
  size_t m_Head = 0;  // oldest record
  size_t m_Count = 0;
};

}  // namespace corv
