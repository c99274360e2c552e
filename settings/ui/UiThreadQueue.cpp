#include "settings/ui/UiThreadQueue.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace corv::ui {

struct UiThreadQueue::State {
  struct Item {
    uint32_t slot = 0;  // 0: always runs
    std::function<void()> work;
  };
  std::mutex lock;
  HWND window = nullptr;  // null once the queue is gone
  std::deque<Item> work;
  bool wakePending = false;  // a run message or the run timer is on its way

  // Under the lock. A posted message: any thread may call this.
  void Wake() {
    if (!wakePending && window && !work.empty()) wakePending = PostMessageW(window, kRunWork, 0, 0) != FALSE;
  }
  // Under the lock, on the window's thread: the timer comes only after the
  // input, paint and timers waiting now.
  void WakeAfterWaitingMessages() {
    if (!wakePending && window && !work.empty())
      wakePending = SetTimer(window, kRunTimer, USER_TIMER_MINIMUM, nullptr) != 0;
    Wake();  // the timer could not be set
  }
  static constexpr UINT kRunWork = WM_APP + 1;
  static constexpr UINT_PTR kRunTimer = 1;
};

namespace {

const wchar_t kClassName[] = L"CorvUiThreadQueue";

// Whether the user's input, a repaint or a timer waits on this thread. A
// posted message is handed out before any of them, so a wake-up posted now
// would hold them back for the whole backlog. Under Wine this also reads the
// display's pending events into the queue, so a real click counts at once.
bool OthersWaiting() { return HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT | QS_TIMER)) != 0; }

// Runs the oldest piece of work. What remains gets a wake-up of its own, so
// the message loop handles input, paint, timers and sent messages in between.
void RunNext(UiThreadQueue::State& state) {
  // Outside the lock: reading the queue may call this thread's windows, and
  // they may post.
  const bool othersWaiting = OthersWaiting();
  std::function<void()> next;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    state.wakePending = false;
    if (state.work.empty()) return;
    next = std::move(state.work.front().work);
    state.work.pop_front();
    // Before the work runs: it may run a modal loop, or end the queue.
    if (othersWaiting)
      state.WakeAfterWaitingMessages();
    else
      state.Wake();
  }
  next();
}

LRESULT CALLBACK QueueWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool runTimer = message == WM_TIMER && wParam == UiThreadQueue::State::kRunTimer;
  if (runTimer) KillTimer(hwnd, UiThreadQueue::State::kRunTimer);
  if (message == UiThreadQueue::State::kRunWork || runTimer) {
    if (auto* state = reinterpret_cast<UiThreadQueue::State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
      RunNext(*state);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterQueueClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = QueueWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClassName;
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  return GetClassInfoExW(wc.hInstance, kClassName, &existing) || RegisterClassExW(&wc);
}

}  // namespace

bool UiThreadQueue::Sender::Post(std::function<void()> work) const { return PostLatest(0, std::move(work)); }

bool UiThreadQueue::Sender::PostLatest(uint32_t slot, std::function<void()> work) const {
  if (!state_) return false;
  std::function<void()> replaced;  // destroyed outside the lock
  std::lock_guard<std::mutex> guard(state_->lock);
  if (!state_->window) return false;
  if (slot != 0) {
    auto& queued = state_->work;
    const auto waiting = std::find_if(queued.begin(), queued.end(), [slot](const State::Item& item) {
      return item.slot == slot;
    });
    if (waiting != queued.end()) {
      replaced = std::move(waiting->work);
      queued.erase(waiting);
    }
  }
  state_->work.push_back({slot, std::move(work)});
  state_->Wake();
  return true;
}

UiThreadQueue::UiThreadQueue() : state_(std::make_shared<State>()) {
  if (!RegisterQueueClass()) return;
  window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (!window_) return;
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state_.get()));
  std::lock_guard<std::mutex> guard(state_->lock);
  state_->window = window_;
}

UiThreadQueue::~UiThreadQueue() {
  std::deque<State::Item> dropped;
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->window = nullptr;
    dropped.swap(state_->work);
  }
  if (window_) DestroyWindow(window_);
}

}  // namespace corv::ui
