/*
 * Turns a reflected LBN_SELCHANGE into a call of onSelectionChanged; anything else is reported as
 * not handled.
 */
#include "settings/ui/ListBox.h"

namespace corv::ui {

bool ListBox::OnReflectedMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message != WM_COMMAND || HIWORD(wParam) != LBN_SELCHANGE || !onSelectionChanged) return false;
  onSelectionChanged(Selected());
  result = 0;
  return true;
}

}  // namespace corv::ui
