/*
 * Passes a button's click, reflected from its parent, to onClick and reports it handled.
 */
#include "settings/ui/Button.h"

namespace corv::ui {

bool Button::OnReflectedMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED || !onClick) return false;
  onClick();
  result = 0;
  return true;
}

}  // namespace corv::ui
