// Shows one of several child pages at a time, each known by a key: the main
// window's pages chosen by their buttons, a tab strip's pages by their tabs.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

namespace corv::ui {

class PageSwitcher {
 public:
  // Pages start hidden; the first Show shows one. Keys are not negative.
  void Add(int key, HWND page);
  // Hides the page shown and shows the page of key. False, changing
  // nothing, when key is shown already or unknown.
  bool Show(int key);
  // The key of the page shown; kNone before the first Show.
  static constexpr int kNone = -1;
  int Current() const { return current_; }
  HWND PageOf(int key) const;

 private:
  std::vector<std::pair<int, HWND>> pages_;
  int current_ = kNone;
};

}  // namespace corv::ui
