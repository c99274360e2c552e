// A push button, radio button or check box whose clicks reach onClick.
#pragma once

#include <windows.h>

#include <functional>

#include "settings/ui/Control.h"

namespace corv::ui {

class Button : public Control {
 public:
  // Called for each click (BN_CLICKED); without it the parent sees the click.
  std::function<void()> onClick;

  bool IsChecked() const { return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool checked) { SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0); }

 protected:
  bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace corv::ui
