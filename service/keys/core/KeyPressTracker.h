// Remembers the keys that a control's press left down, so that its release
// can let go of every one of them, whatever the release itself plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "service/keys/core/InputSink.h"

namespace corv {

class KeyPressTracker {
 public:
  // A player holds at most one part of keys at a time, plus the modifiers of
  // the character being typed.
  static constexpr size_t kCapacity = 272;

  // Forwards every event to the sink and keeps count of the keys it leaves down.
  class Sink : public InputSink {
   public:
    Sink(KeyPressTracker& tracker, InputSink& target) : m_Tracker(tracker), m_Target(target) {}
    void Key(uint16_t virtualKey, uint16_t mode) override;
    void Button(MouseButton button, bool down) override { m_Target.Button(button, down); }
    void Wheel(int32_t delta) override { m_Target.Wheel(delta); }

   private:
    KeyPressTracker& m_Tracker;
    InputSink& m_Target;
  };

  bool AnyDown() const { return !m_Down.empty(); }
  // Sends the up of every key still down, the last pressed first.
  void ReleaseAll(InputSink& sink);

 private:
  struct DownKey {
    uint16_t VirtualKey;
    uint16_t Mode;
  };
  void Note(uint16_t virtualKey, uint16_t mode);
  std::vector<DownKey> m_Down;
};

}  // namespace corv
