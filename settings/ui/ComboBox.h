// A plain drop-down list (a "ComboBox" with CBS_DROPDOWNLIST) whose selection
// changes made by the user (CBN_SELCHANGE) reach onSelectionChanged with the
// selected line, -1 for none. Select does not call it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "settings/ui/Control.h"

namespace corv::ui {

class ComboBox : public Control {
 public:
  std::function<void(int line)> onSelectionChanged;

  // The new line's index, or a negative CB_ error.
  int AddLine(const std::wstring& text) {
    return static_cast<int>(SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
  }
  void RemoveAllLines() { SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0); }
  int Count() const { return static_cast<int>(SendMessageW(hwnd_, CB_GETCOUNT, 0, 0)); }
  int Selected() const { return static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0)); }
  // Selects line (-1 clears the selection) without calling onSelectionChanged.
  void Select(int line) { SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(line), 0); }

 protected:
  bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace corv::ui
