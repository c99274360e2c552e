// A plain list box whose selection changes (LBN_SELCHANGE, the box must have
// LBS_NOTIFY) reach onSelectionChanged with the selected line, -1 for none.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "settings/ui/Control.h"

namespace corv::ui {

class ListBox : public Control {
 public:
  std::function<void(int line)> onSelectionChanged;

  // The new line's index, or a negative LB_ error.
  int AddLine(const std::wstring& text) {
    return static_cast<int>(SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
  }
  void RemoveAllLines() { SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0); }
  int Count() const { return static_cast<int>(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0)); }
  int Selected() const { return static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0)); }

 protected:
  bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace corv::ui
