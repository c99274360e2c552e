/*
 * Turns a key-stroke text into sink events. The press flag or the dial direction picks the part,
 * ScanKeyElements reads it into a fixed array, and a loop sends the elements in text order. The
 * press/release player spreads downs and ups over two calls, while the dial player sends both
 * within one call.
 */
#include "service/keys/core/KeyStrokePlayer.h"

#include "service/keys/core/ApplicationCode.h"
#include "service/keys/core/KeyStrokeText.h"

namespace corv {
namespace {

uint8_t ModifierBitOf(uint16_t virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT_KEY: return kShiftBit;
    case VK_CONTROL_KEY: return kCtrlBit;
    case VK_ALT_KEY: return kAltBit;
    default: return 0;
  }
}

// With a modifier held, the sfl programs want the main-keyboard plus and
// minus, every other program the keypad ones.
uint16_t ChordKey(const KeyElement& e, int32_t applicationCode) {
  // Only unshifted keys are exchanged. A "+" typed after {CTRL} arrives as 107 and becomes 187 for
  // an sfl program; an unshifted 187 from the layout becomes 107 for the others.
  if (e.ShiftState != 0) return e.VirtualKey;
  if (IsSflApplication(applicationCode)) {
    if (e.VirtualKey == VK_KEYPAD_PLUS) return VK_MAIN_PLUS;
    if (e.VirtualKey == VK_KEYPAD_MINUS) return VK_MAIN_MINUS;
  } else {
    if (e.VirtualKey == VK_MAIN_PLUS) return VK_KEYPAD_PLUS;
    if (e.VirtualKey == VK_MAIN_MINUS) return VK_KEYPAD_MINUS;
  }
  return e.VirtualKey;
}

}  // namespace

void PlayKeyStroke(std::u16string_view text, bool press, int32_t applicationCode, const KeyLayout& layout,
                   InputSink& sink) {
  if (text.empty()) return;
  TextRange range{0, text.size()};
  if (FindSplit(text) != kNoSplit) range = press ? FirstPart(text) : SecondPart(text);

  KeyElement elements[kMaxKeysPerPart];
  const size_t count = ScanKeyElements(text, range, true, layout, elements, kMaxKeysPerPart);

  uint16_t mode = press ? KEY_DOWN : KEY_UP;
  bool modifierMode = false;
  for (size_t i = 0; i < count; ++i) {
    const KeyElement& e = elements[i];
    if (e.Kind == KeyTokenKind::Modifier) modifierMode = true;
    // Like modifierMode, the extended mode stays on for the rest of the part but does not reach
    // back: keys before the arrow or modifier have already been sent without it.
    if (e.Kind == KeyTokenKind::Arrow) mode = press ? KEY_DOWN_EXTENDED : KEY_UP_EXTENDED;
    if (modifierMode) {
      sink.Key(ChordKey(e, applicationCode), mode);
    } else if (e.ShiftState == 0) {
      sink.Key(e.VirtualKey, mode);
    } else if (press) {
      TapKeyWithModifiers(sink, e.VirtualKey, e.ShiftState);
    }
  }
}

void PlayDialKeyStroke(std::u16string_view text, int32_t direction, const KeyLayout& layout, InputSink& sink) {
  const TextRange range = direction == 0 ? FirstPart(text) : SecondPart(text);
  KeyElement elements[kMaxKeysPerPart];
  const size_t count = ScanKeyElements(text, range, false, layout, elements, kMaxKeysPerPart);

  uint8_t heldModifiers = 0;
  bool extended = false;
  for (size_t i = 0; i < count; ++i) {
    // The whole part is read before anything is sent, so "z{CTRL}" plays the same as "{CTRL}z",
    // and one arrow makes every key of the part extended.
    if (elements[i].Kind == KeyTokenKind::Modifier) heldModifiers |= ModifierBitOf(elements[i].VirtualKey);
    if (elements[i].Kind == KeyTokenKind::Arrow) extended = true;
  }
  const uint16_t down = extended ? KEY_DOWN_EXTENDED : KEY_DOWN;
  const uint16_t up = extended ? KEY_UP_EXTENDED : KEY_UP;

  SendKeyWithModifiers(sink, 0, heldModifiers, true, down);
  for (size_t i = 0; i < count; ++i) {
    const KeyElement& e = elements[i];
    if (e.Kind == KeyTokenKind::Modifier) continue;
    // With a modifier held, the character's own shift state is dropped: "{CTRL}A" taps the A key
    // without adding Shift.
    if (heldModifiers != 0 || e.ShiftState == 0) {
      sink.Key(e.VirtualKey, down);
      sink.Key(e.VirtualKey, up);
    } else {
      TapKeyWithModifiers(sink, e.VirtualKey, e.ShiftState);
    }
  }
  // Uses the same mask as the down call before the loop, so each modifier pressed there is let go
  // here.
  SendKeyWithModifiers(sink, 0, heldModifiers, false, up);
}

}  // namespace corv
