/*
 * Puts a Window object behind a child control, either found by id in a dialog or made here, by
 * handing its handle to Bind as subclassed; on failure nothing is bound.
 */
#include "settings/ui/Control.h"

namespace corv::ui {

bool Control::Attach(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // A control that already has an object is refused rather than bound twice.
  if (!control || Window::FromHandle(control)) return false;
  Bind(control, Kind::Subclassed);
  return true;
}

bool Control::Create(HWND parent, const wchar_t* className, DWORD style, const Rect& rect, int id,
                     const wchar_t* text) {
  HWND control = CreateWindowExW(0, className, text, style | WS_CHILD, rect.left, rect.top,
                                 rect.Width(), rect.Height(), parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  if (!control) return false;
  // A new control starts with the system font, so it takes the parent's.
  SendMessageW(control, WM_SETFONT, SendMessageW(parent, WM_GETFONT, 0, 0), FALSE);
  Bind(control, Kind::Subclassed);
  return true;
}

}  // namespace corv::ui
