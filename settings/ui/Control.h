// A child control whose messages this object sees: either a control of a
// dialog template, subclassed by Attach, or one made at run time by Create.
#pragma once

#include <windows.h>

#include "settings/core/Geometry.h"
#include "settings/ui/Window.h"

namespace corv::ui {

class Control : public Window {
 public:
  // Takes over the control with this id of a dialog.
  bool Attach(HWND dialog, int id);
  // Makes a control of a system class as a child of parent and takes it over.
  bool Create(HWND parent, const wchar_t* className, DWORD style, const Rect& rect, int id,
              const wchar_t* text = L"");
  void Detach() { Unbind(); }

  void Show(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE); }
  void Enable(bool enabled) { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }
  void SetText(const wchar_t* text) { SetWindowTextW(hwnd_, text); }
  void Redraw() { InvalidateRect(hwnd_, nullptr, FALSE); }
};

}  // namespace corv::ui
