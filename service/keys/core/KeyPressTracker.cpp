#include "service/keys/core/KeyPressTracker.h"

namespace corv {

void KeyPressTracker::Sink::Key(uint16_t virtualKey, uint16_t mode) {
  m_Tracker.Note(virtualKey, mode);
  m_Target.Key(virtualKey, mode);
}

void KeyPressTracker::Note(uint16_t virtualKey, uint16_t mode) {
  if (IsKeyDownMode(mode)) {
    // A key sent down again while down (a gesture going on) needs one up.
    for (const DownKey& key : m_Down) {
      if (key.VirtualKey == virtualKey) return;
    }
    if (m_Down.size() < kCapacity) m_Down.push_back({virtualKey, mode});
    return;
  }
  for (size_t i = m_Down.size(); i > 0; --i) {
    if (m_Down[i - 1].VirtualKey == virtualKey) {
      m_Down.erase(m_Down.begin() + static_cast<std::ptrdiff_t>(i - 1));
      return;
    }
  }
}

void KeyPressTracker::ReleaseAll(InputSink& sink) {
  while (!m_Down.empty()) {
    const DownKey key = m_Down.back();
    m_Down.pop_back();
    sink.Key(key.VirtualKey, ReleaseModeOf(key.Mode));
  }
}

}  // namespace corv
