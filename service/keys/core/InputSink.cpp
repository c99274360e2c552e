/*
 * Wraps one key in its modifier keys and sends the events to the sink; a tap is the press half
 * followed directly by the release half.
 */
#include "service/keys/core/InputSink.h"

#include "service/keys/core/KeyLayout.h"

namespace corv {

void SendKeyWithModifiers(InputSink& sink, uint16_t virtualKey, uint8_t modifiers, bool press, uint16_t mode) {
  if (press) {
    if (modifiers & kCtrlBit) sink.Key(VK_CONTROL_KEY, mode);
    if (modifiers & kShiftBit) sink.Key(VK_SHIFT_KEY, mode);
    if (modifiers & kAltBit) sink.Key(VK_ALT_KEY, mode);
    if (virtualKey != 0) sink.Key(virtualKey, mode);
  } else {
    // The key comes up before its modifiers, so a program sees Z released while Ctrl is still
    // down.
    if (virtualKey != 0) sink.Key(virtualKey, mode);
    if (modifiers & kAltBit) sink.Key(VK_ALT_KEY, mode);
    if (modifiers & kShiftBit) sink.Key(VK_SHIFT_KEY, mode);
    if (modifiers & kCtrlBit) sink.Key(VK_CONTROL_KEY, mode);
  }
}

void TapKeyWithModifiers(InputSink& sink, uint16_t virtualKey, uint8_t modifiers) {
  SendKeyWithModifiers(sink, virtualKey, modifiers, true, KEY_DOWN);
  SendKeyWithModifiers(sink, virtualKey, modifiers, false, KEY_UP);
}

}  // namespace corv
