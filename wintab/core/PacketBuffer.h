// The library's own memory for packets built under the context mutex. They
// reach the caller's buffer only once the mutex is released: a bad pointer
// then faults in the caller's thread alone, never with the mutex that every
// process waits on held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "wintab/core/WintabConstants.h"

namespace corv::wintab {

class PacketBuffer {
 public:
  PacketBuffer() = default;
  PacketBuffer(const PacketBuffer&) = delete;
  PacketBuffer& operator=(const PacketBuffer&) = delete;

  // Room for bytes; false when that much memory cannot be had (nothing
  // throws: the library's callers are C programs). Empties the buffer.
  bool Reserve(size_t bytes) {
    m_Size = 0;
    if (bytes <= Capacity()) return true;
    std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[bytes]);
    if (grown == nullptr) return false;
    m_Heap = std::move(grown);
    m_HeapBytes = bytes;
    return true;
  }

  uint8_t* Data() { return m_Heap != nullptr ? m_Heap.get() : m_Inline; }
  const uint8_t* Data() const { return m_Heap != nullptr ? m_Heap.get() : m_Inline; }
  size_t Capacity() const { return m_Heap != nullptr ? m_HeapBytes : sizeof m_Inline; }

  // The bytes built, at most the capacity reserved.
  size_t Size() const { return m_Size; }
  void SetSize(size_t bytes) { m_Size = bytes < Capacity() ? bytes : Capacity(); }

 private:
  // A drawing program fetches on every packet message: a get of the initial
  // queue size of packets with every field (76 bytes each) needs no
  // allocation.
  static constexpr size_t kInlineBytes = kInitialQueueSize * 76;
  alignas(8) uint8_t m_Inline[kInlineBytes];
  std::unique_ptr<uint8_t[]> m_Heap;
  size_t m_HeapBytes = 0;
  size_t m_Size = 0;
};

}  // namespace corv::wintab
