// A value that writers replace whole and one hot thread reads. A writer
// builds a new immutable value and publishes it; the reader keeps the value
// it took and looks at the slot's version per unit of work, which costs one
// atomic load and takes the slot's lock only after a change. A value stays
// alive while a reader still holds it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace corv {

template <typename T>
class SnapshotSlot {
 public:
  void Publish(std::shared_ptr<const T> value) {
    std::shared_ptr<const T> old;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      old = std::move(m_Value);
      m_Value = std::move(value);
      m_Version.fetch_add(1, std::memory_order_release);
    }
    // The previous value is freed here, or by the reader still holding it.
  }
  std::shared_ptr<const T> Load() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Value;
  }
  uint64_t Version() const { return m_Version.load(std::memory_order_acquire); }

 private:
  mutable std::mutex m_Lock;  // guards only the pointer
  std::shared_ptr<const T> m_Value;
  std::atomic<uint64_t> m_Version{0};
};

// The reading thread's view of a slot: the value it took last.
template <typename T>
class SnapshotReader {
 public:
  explicit SnapshotReader(const SnapshotSlot<T>& slot) : m_Slot(slot) {}

  // The value current at this call; null before the first publication.
  const T* Current() {
    const uint64_t version = m_Slot.Version();
    if (version != m_Version) {
      m_Value = m_Slot.Load();
      m_Version = version;
    }
    return m_Value.get();
  }

 private:
  const SnapshotSlot<T>& m_Slot;
  std::shared_ptr<const T> m_Value;
  uint64_t m_Version = 0;
};

}  // namespace corv
