/*
 * Reports the thumb's position as read back from the control, not as carried by the scroll
 * message.
 */
#include "settings/ui/Trackbar.h"

namespace corv::ui {

bool Trackbar::OnReflectedMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  if ((message != WM_HSCROLL && message != WM_VSCROLL) || !onPosChanged) return false;
  onPosChanged(Pos());
  result = 0;
  return true;
}

}  // namespace corv::ui
