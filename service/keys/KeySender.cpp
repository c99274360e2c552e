/*
 * Builds one INPUT record per event and passes it to SendInput. Keys go through SendKey, buttons
 * and the wheel through SendMouse; SendInputSink puts both behind the sink interface, and one
 * shared sink and one shared layout serve the callers.
 */
#include "service/keys/KeySender.h"

#include <windows.h>

namespace corv {

void SendKey(uint16_t virtualKey, uint16_t mode) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  if (virtualKey == VK_KEYPAD_PLUS) {
    input.ki.wScan = 0x4E;
  } else if (virtualKey == VK_KEYPAD_MINUS) {
    input.ki.wScan = 0x4A;
  } else {
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  }
  if (mode == KEY_UP || mode == KEY_UP_EXTENDED) input.ki.dwFlags |= KEYEVENTF_KEYUP;
  if (mode == KEY_DOWN_EXTENDED || mode == KEY_UP_EXTENDED) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  SendInput(1, &input, sizeof(INPUT));
}

namespace {

void SendMouse(DWORD flags, DWORD mouseData) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.mouseData = mouseData;
  SendInput(1, &input, sizeof(INPUT));
}

}  // namespace

void SendInputSink::Key(uint16_t virtualKey, uint16_t mode) { SendKey(virtualKey, mode); }

void SendInputSink::Button(MouseButton button, bool down) {
  // The user names the button they see act, so follow a swapped mouse.
  const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  // Windows swaps injected buttons too: with a swapped mouse, Primary sends the right button,
  // which then acts as the primary one.
  bool left = false;
  switch (button) {
    case MouseButton::Primary: left = !swapped; break;
    case MouseButton::Secondary: left = swapped; break;
    case MouseButton::Middle:
      SendMouse(down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP, 0);
      return;
  }
  if (left) {
    SendMouse(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, 0);
  } else {
    SendMouse(down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP, 0);
  }
}

// The cast keeps the bits of a negative step: -120 goes out as 0xFFFFFF88, which Windows reads as
// signed again.
void SendInputSink::Wheel(int32_t delta) { SendMouse(MOUSEEVENTF_WHEEL, static_cast<DWORD>(delta)); }

// The low byte is the virtual key, the high byte the shift state; -1 means the layout has no key
// for the character.
int16_t SystemKeyLayout::Scan(char16_t c) const { return static_cast<int16_t>(VkKeyScanW(static_cast<wchar_t>(c))); }

SendInputSink& SystemInput() {
  static SendInputSink sink;
  return sink;
}

const SystemKeyLayout& SystemLayout() {
  static SystemKeyLayout layout;
  return layout;
}

}  // namespace corv
