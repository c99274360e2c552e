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

}  // namespace corv::test
