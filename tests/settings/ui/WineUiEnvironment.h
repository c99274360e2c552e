// Shared set-up of the settings UI tests: GDI+ started once, English texts.
#pragma once

#include <windows.h>

namespace corv::test {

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

inline void Pump(DWORD milliseconds) {
  PumpUntil(milliseconds, [] { return false; });
}

}  // namespace corv::test
