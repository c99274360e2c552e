// Work that a worker thread hands to the user-interface thread. The queue is
// made on the UI thread and runs posted work there, in order, from that
// thread's message loop (or a modal loop that a piece of work runs), one
// piece per wake-up; the user's input, repaints and timers that wait go
// before the next piece, so the window keeps answering however much is
// queued. A worker holds a Sender; once the queue is gone (its owner, such
// as a dialog, destroyed) Post drops the work and returns false, so nothing
// runs against a window or object that no longer exists.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace corv::ui {

class UiThreadQueue {
 public:
  struct State;

  class Sender {
   public:
    Sender() = default;
    // Thread-safe. False when the queue is gone: the work is dropped.
    bool Post(std::function<void()> work) const;
    // As Post, for reports where only the newest one matters (progress):
    // work of the same nonzero slot still waiting is dropped, so a worker
    // faster than the UI builds no backlog.
    bool PostLatest(uint32_t slot, std::function<void()> work) const;

   private:
    friend class UiThreadQueue;
    explicit Sender(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
  };

  UiThreadQueue();
  // Work not yet run is dropped; later posts fail.
  ~UiThreadQueue();
  UiThreadQueue(const UiThreadQueue&) = delete;
  UiThreadQueue& operator=(const UiThreadQueue&) = delete;

  bool IsOpen() const { return window_ != nullptr; }
  Sender MakeSender() const { return Sender(state_); }

 private:
  std::shared_ptr<State> state_;
  HWND window_ = nullptr;
};

}  // namespace corv::ui
