// How the key-stroke dialogs edit their texts: the token a pressed key
// writes, the delete button, and the dial dialog's two texts joined by "&".
#pragma once

#include <cstdint>
#include <string>

namespace corv {

enum class KeyMessage { Down, Up, Other };

// What a key message does in a key-stroke dialog: a captured key's press
// appends its token and neither press nor release acts otherwise (Enter
// does not close, Tab does not move the focus); every other key goes to the
// edit as typed text. Shift, Ctrl and Alt alone write nothing: the dialog's
// drop-down adds them.
struct KeyCapture {
  bool swallowed = false;
  std::u16string token;  // to append, on a press
};
KeyCapture CaptureKey(KeyMessage message, uint16_t virtualKey);

// The delete button: drops the last character, or the last "{...}" token
// when the text ends with "}" (unchanged when no "{" comes before it).
std::u16string DeleteLastKeyElement(const std::u16string& text);

// The dial dialog's texts: counter-clockwise before the first "&", clockwise
// after it; a text without "&" is all clockwise.
struct DialKeyStrokeTexts {
  std::u16string counterClockwise;
  std::u16string clockwise;
};
DialKeyStrokeTexts SplitDialKeyStroke(const std::u16string& text);
std::u16string JoinDialKeyStroke(const DialKeyStrokeTexts& texts);

// A typed "&" in a dial edit would move the division the service plays by;
// the edit refuses it.
bool RefusedInDialText(char16_t typed);

}  // namespace corv
