/*
 * Takes the dispatcher's held input, turns its buttons into one mask for the pointer hold to
 * release, then lifts the keys in listed order.
 */
#include "service/pen/core/HeldInputRelease.h"

namespace corv {

void ReleaseHeldInput(KeyDispatcher& keys, PointerHold& pointer, InputSink& input, ReportSink& sink) {
  const KeyDispatcher::HeldInput held = keys.TakeHeldInput();
  uint32_t buttons = 0;
  if (held.Buttons != 0) {
    const bool swapped = sink.ButtonsSwapped();
    for (MouseButton button : {MouseButton::Primary, MouseButton::Secondary, MouseButton::Middle}) {
      if (held.Buttons & ButtonBit(button)) buttons |= MouseDownFlag(button, swapped);
    }
  }
  // Called even with an empty mask, since the pointer can hold a button or pen of its own.
  pointer.Release(sink, buttons);
  for (const KeyPressTracker::DownKey& key : held.Keys) input.Key(key.VirtualKey, ReleaseModeOf(key.Mode));
}

}  // namespace corv
