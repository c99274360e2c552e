// Shared set-up of the settings UI tests: GDI+ started once, English texts.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include "settings/ui/GdiplusSession.h"

namespace corv::test {

// What every Wine test executable of the settings application's windows
// registers for its whole run: the common controls, GDI+ and the English
// language file.
class WineUiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  // Ends the picture thread before GDI+: a picture it is still making would
  // otherwise be decoded after GDI+ has gone.
  void TearDown() override;

 private:
  ui::GdiplusSession* gdiplus_ = nullptr;
};

// Pumps messages for up to milliseconds, or until done() is true.
template <typename Done>
bool PumpUntil(DWORD milliseconds, Done done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    if (GetTickCount() - start > milliseconds) return false;
    Sleep(5);
  }
  return true;
}

// Input for SendInput: the pointer moved to a screen point with the given
// button flags, and a key going down or up.
inline INPUT MouseAt(int x, int y, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return input;
}

inline INPUT KeyInput(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

inline void Pump(DWORD milliseconds) {
  PumpUntil(milliseconds, [] { return false; });
}

}  // namespace corv::test
