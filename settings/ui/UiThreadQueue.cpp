#include "settings/ui/UiThreadQueue.h"

#include <deque>
#include <mutex>

namespace corv::ui {

struct UiThreadQueue::State {
  std::mutex lock;
  HWND window = nullptr;  // null once the queue is gone
  std::deque<std::function<void()>> work;
};

namespace {

constexpr UINT kRunWork = WM_APP + 1;
const wchar_t kClassName[] = L"CorvUiThreadQueue";

void RunPending(UiThreadQueue::State& state) {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    batch.swap(state.work);
  }
  for (std::function<void()>& work : batch) work();
}

LRESULT CALLBACK QueueWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunWork) {
    if (auto* state = reinterpret_cast<UiThreadQueue::State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
      RunPending(*state);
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

bool UiThreadQueue::Sender::Post(std::function<void()> work) const {
  if (!state_) return false;
  std::lock_guard<std::mutex> guard(state_->lock);
  if (!state_->window) return false;
  state_->work.push_back(std::move(work));
  // One wake-up is enough for everything queued before it runs.
  if (state_->work.size() == 1) PostMessageW(state_->window, kRunWork, 0, 0);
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
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->window = nullptr;
    dropped.swap(state_->work);
  }
  if (window_) DestroyWindow(window_);
}

}  // namespace corv::ui
