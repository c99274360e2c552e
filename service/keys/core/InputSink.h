// Where the key functions send their synthetic input: the service's SendInput
// path, or a recorder in tests.
#pragma once

#include <cstdint>

namespace corv {

// Modes of a key event.
inline constexpr uint16_t KEY_DOWN = 0;
inline constexpr uint16_t KEY_UP = 1;
inline constexpr uint16_t KEY_DOWN_EXTENDED = 2;
inline constexpr uint16_t KEY_UP_EXTENDED = 3;

inline bool IsKeyDownMode(uint16_t mode) { return mode == KEY_DOWN || mode == KEY_DOWN_EXTENDED; }
inline uint16_t ReleaseModeOf(uint16_t downMode) {
  return downMode == KEY_DOWN_EXTENDED ? KEY_UP_EXTENDED : KEY_UP;
}

// Buttons as the user names them; the sender swaps primary and secondary
// when the system has the mouse buttons swapped.
enum class MouseButton : uint8_t { Primary, Secondary, Middle };

inline constexpr int32_t kWheelStep = 120;

class InputSink {
 public:
  virtual ~InputSink() = default;
  // One key event (SendKey): a virtual-key code and one of the modes above.
  virtual void Key(uint16_t virtualKey, uint16_t mode) = 0;
  virtual void Button(MouseButton button, bool down) = 0;
  virtual void Wheel(int32_t delta) = 0;
};

// With press set: the modifiers whose bits are set go down (Ctrl, Shift, Alt),
// then the key; with press clear: the key, then the modifiers (Alt, Shift,
// Ctrl). All with the same mode; a key of 0 sends the modifiers alone.
void SendKeyWithModifiers(InputSink& sink, uint16_t virtualKey, uint8_t modifiers, bool press, uint16_t mode);

// One tap of a key inside its modifiers: the modifiers down, the key down and
// up, the modifiers up. How a character that needs Shift or AltGr is typed.
void TapKeyWithModifiers(InputSink& sink, uint16_t virtualKey, uint8_t modifiers);

}  // namespace corv
