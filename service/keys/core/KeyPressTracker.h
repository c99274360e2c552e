// Remembers the keys and mouse buttons that a control's press left down, so
// that its release can let go of every one of them, whatever the release
// itself plays, and so that a tablet that goes away lets go of them too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "service/keys/core/InputSink.h"

namespace corv {

// Mouse buttons as bits: 1 << MouseButton.
inline constexpr uint8_t ButtonBit(MouseButton button) { return static_cast<uint8_t>(1u << static_cast<int>(button)); }

class KeyPressTracker {
 public:
  // A player holds at most one part of keys at a time, plus the modifiers of
  // the character being typed.
  static constexpr size_t kCapacity = 272;

  struct DownKey {
    uint16_t VirtualKey;
    uint16_t Mode;  // the mode it went down with
  };

  // Forwards every event to the sink and keeps count of the keys and buttons
  // it leaves down.
  class Sink : public InputSink {
   public:
    Sink(KeyPressTracker& tracker, InputSink& target) : m_Tracker(tracker), m_Target(target) {}
    void Key(uint16_t virtualKey, uint16_t mode) override;
    void Button(MouseButton button, bool down) override;
    void Wheel(int32_t delta) override { m_Target.Wheel(delta); }

   private:
    KeyPressTracker& m_Tracker;
    InputSink& m_Target;
  };

  bool AnyDown() const { return !m_Down.empty() || m_Buttons != 0; }
  // Sends the up of every button and then of every key still down, the last
  // pressed key first.
  void ReleaseAll(InputSink& sink);

  // What is still down, in press order, and the buttons as ButtonBit bits.
  const std::vector<DownKey>& DownKeys() const { return m_Down; }
  uint8_t DownButtons() const { return m_Buttons; }
  // Forgets everything: someone else has let go of it.
  void Clear();

 private:
  void Note(uint16_t virtualKey, uint16_t mode);
  std::vector<DownKey> m_Down;
  uint8_t m_Buttons = 0;
};

}  // namespace corv
