/*
 * Swaps visibility between child windows found by a linear search, where the first page added
 * under a key wins.
 */
#include "settings/ui/PageSwitcher.h"

namespace corv::ui {

void PageSwitcher::Add(int key, HWND page) {
  if (page) ShowWindow(page, SW_HIDE);
  pages_.emplace_back(key, page);
}

bool PageSwitcher::Show(int key) {
  HWND page = PageOf(key);
  // A page added as null counts as unknown.
  if (key == current_ || !page) return false;
  if (HWND shown = PageOf(current_)) ShowWindow(shown, SW_HIDE);
  ShowWindow(page, SW_SHOW);
  current_ = key;
  return true;
}

HWND PageSwitcher::PageOf(int key) const {
  for (const auto& [pageKey, page] : pages_)
    if (pageKey == key) return page;
  return nullptr;
}

}  // namespace corv::ui
