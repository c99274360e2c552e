// Owner-drawn list whose lines each keep their own text colour; selection
// changes reach onSelectionChanged as in a plain list.
#pragma once

#include <windows.h>

#include "settings/ui/ListBox.h"

namespace corv::ui {

class CCustomListBox : public ListBox {
 public:
  // Inserts text at index (-1 appends); the colour is kept for a
  // non-negative index. Returns the line's index or a negative LB_ error.
  int AddColoredString(int index, const wchar_t* text, COLORREF color);
  COLORREF LineColor(int index) const;

  // Draws one line as DrawItem does, for the given item state.
  void DrawLine(HDC dc, const RECT& rect, int index, UINT action, UINT state);

 protected:
  bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace corv::ui
