// Whether a window keeps answering while a test works it: another thread asks
// it, as the system's hung-window check does, with WM_NULL by
// SendMessageTimeout (SMTO_ABORTIFHUNG, a 2 s limit) every 50 ms until
// stopped. The window may be another process's.
#pragma once

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "shared/win/ScopedHandle.h"

namespace corv::test {

class AnswerWatch {
 public:
  static constexpr UINT kLimitMs = 2000;

  explicit AnswerWatch(HWND window) : window_(window) {}
  ~AnswerWatch() { Stop(); }
  AnswerWatch(const AnswerWatch&) = delete;
  AnswerWatch& operator=(const AnswerWatch&) = delete;

  // The window may be the calling thread's: a question still on its way is
  // answered while this waits, instead of timing out as unanswered.
  void Stop() {
    SetEvent(stop_.get());
    const HANDLE ended = ended_.get();
    while (MsgWaitForMultipleObjects(1, &ended, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    if (thread_.joinable()) thread_.join();
  }

  std::atomic<int> answered{0};
  std::atomic<int> unanswered{0};  // not within the limit, or taken for hung
  std::atomic<ULONGLONG> longestMs{0};

 private:
  void Ask() {
    do {
      const ULONGLONG start = GetTickCount64();
      DWORD_PTR result = 0;
      if (SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kLimitMs, &result))
        ++answered;
      else
        ++unanswered;
      longestMs = std::max(longestMs.load(), GetTickCount64() - start);
    } while (WaitForSingleObject(stop_.get(), 50) == WAIT_TIMEOUT);
    SetEvent(ended_.get());
  }

  HWND window_;
  ScopedHandle stop_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  ScopedHandle ended_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::thread thread_{[this] { Ask(); }};  // last: starts once the rest is made
};

}  // namespace corv::test
