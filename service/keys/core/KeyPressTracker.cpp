/*
 * Notes which keys and buttons are down while events pass through to the target sink, so that
 * ReleaseAll can later send the missing ups. Keys are kept in press order with their down mode,
 * buttons as a bit mask.
 */
#include "service/keys/core/KeyPressTracker.h"

namespace corv {

void KeyPressTracker::Sink::Key(uint16_t virtualKey, uint16_t mode) {
  m_Tracker.Note(virtualKey, mode);
  m_Target.Key(virtualKey, mode);
}

void KeyPressTracker::Sink::Button(MouseButton button, bool down) {
  if (down) {
    m_Tracker.m_Buttons |= ButtonBit(button);
  } else {
    m_Tracker.m_Buttons &= static_cast<uint8_t>(~ButtonBit(button));
  }
  m_Target.Button(button, down);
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
  // An up for a key that is not recorded changes nothing here; the sink still forwards it.
  for (size_t i = m_Down.size(); i > 0; --i) {
    if (m_Down[i - 1].VirtualKey == virtualKey) {
      m_Down.erase(m_Down.begin() + static_cast<std::ptrdiff_t>(i - 1));
      return;
    }
  }
}

void KeyPressTracker::ReleaseAll(InputSink& sink) {
  for (MouseButton button : {MouseButton::Primary, MouseButton::Secondary, MouseButton::Middle}) {
    if (m_Buttons & ButtonBit(button)) sink.Button(button, false);
  }
  m_Buttons = 0;
  while (!m_Down.empty()) {
    const DownKey key = m_Down.back();
    // Removed before its up is sent, so the sink may be one that reports back to this tracker:
    // Note then finds no entry to erase.
    m_Down.pop_back();
    sink.Key(key.VirtualKey, ReleaseModeOf(key.Mode));
  }
}

void KeyPressTracker::Clear() {
  m_Down.clear();
  m_Buttons = 0;
}

}  // namespace corv
