// Synthetic keyboard and mouse input through SendInput, at the current cursor
// position; nothing here moves the cursor.
#pragma once

#include <cstdint>

#include "service/keys/core/InputSink.h"
#include "service/keys/core/KeyLayout.h"

namespace corv {

// One key event; mode 0 down, 1 up, 2 down extended, 3 up extended. The
// keypad plus and minus carry their own scan codes.
void SendKey(uint16_t virtualKey, uint16_t mode);

// The service's input path: keys through SendKey, buttons honouring swapped
// mouse buttons, wheel steps.
class SendInputSink : public InputSink {
 public:
  void Key(uint16_t virtualKey, uint16_t mode) override;
  void Button(MouseButton button, bool down) override;
  void Wheel(int32_t delta) override;
};

// The current keyboard layout of the calling thread.
class SystemKeyLayout : public KeyLayout {
 public:
  int16_t Scan(char16_t c) const override;
};

SendInputSink& SystemInput();
const SystemKeyLayout& SystemLayout();

}  // namespace corv
