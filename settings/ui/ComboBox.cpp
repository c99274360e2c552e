/*
 * Hands a selection change, reflected from the parent, to the callback with the new line.
 */
#include "settings/ui/ComboBox.h"

namespace corv::ui {

bool ComboBox::OnReflectedMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message != WM_COMMAND || HIWORD(wParam) != CBN_SELCHANGE || !onSelectionChanged) return false;
  onSelectionChanged(Selected());
  result = 0;
  return true;
}

}  // namespace corv::ui
