// A test's wait for something to happen: the condition is polled until it
// holds or the deadline passes, never a fixed sleep that guesses the time.
#pragma once

#include <windows.h>

namespace corv::test {

// Polls the condition every pollMs until it holds or timeoutMs pass; true
// when it held. A condition that opens a file another process replaces polls
// less often, so that it seldom holds the file open when the rename comes.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs, DWORD pollMs = 5) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(pollMs);
  }
}

// Waits until the cursor's position holds, dispatching this thread's
// messages meanwhile (its windows may be the ones the input is for); the
// position last read. A moved pointer reaches the cursor later under load, so
// no fixed pause can tell where it went.
template <typename Holds>
POINT WaitForCursorWhere(Holds holds, DWORD timeoutMs = 10000) {
  POINT at{};
  WaitUntil(
      [&] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
        return GetCursorPos(&at) && holds(at);
      },
      timeoutMs);
  return at;
}

// The same, until the cursor is at `expected`: that, unless the time ran out.
inline POINT WaitForCursor(POINT expected, DWORD timeoutMs = 10000) {
  return WaitForCursorWhere([&](POINT at) { return at.x == expected.x && at.y == expected.y; }, timeoutMs);
}
// Places the cursor and waits until it is there; whether it got there.
inline bool PlaceCursor(POINT at, DWORD timeoutMs = 10000) {
  SetCursorPos(at.x, at.y);
  const POINT now = WaitForCursor(at, timeoutMs);
  return now.x == at.x && now.y == at.y;
}

}  // namespace corv::test
