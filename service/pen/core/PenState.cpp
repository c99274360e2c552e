/*
 * Passes the points of pen taps between threads: every method here takes the same lock, so a
 * reader gets a count or point that is never half written.
 */
#include "service/pen/core/PenState.h"

namespace corv {

void PenTapCapture::Begin() {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Count = 0;
  m_Active.store(true, std::memory_order_release);
}

void PenTapCapture::End(TabletPointValue& first, TabletPointValue& second) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Active.store(false, std::memory_order_release);
  first = m_First;
  second = m_Second;
}

void PenTapCapture::Record(int32_t x, int32_t y) {
  std::lock_guard<std::mutex> lock(m_Lock);
  (m_Count == 0 ? m_First : m_Second) = {x, y};
  // Counting goes on past two: after three taps Count gives 3 and the second point holds the third
  // tap.
  ++m_Count;
}

int32_t PenTapCapture::Count() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Count;
}

TabletPointValue PenTapCapture::First() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_First;
}

TabletPointValue PenTapCapture::Second() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Second;
}

}  // namespace corv
