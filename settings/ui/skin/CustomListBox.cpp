/*
 * Keeps a text colour for a line in its list box item data and draws the lines itself.
 * AddColoredString stores the colour, and DrawLine reads it back through LineColor when the parent
 * reflects WM_DRAWITEM.
 */
#include "settings/ui/skin/CustomListBox.h"

#include <string>

namespace corv::ui {

int CCustomListBox::AddColoredString(int index, const wchar_t* text, COLORREF color) {
  const LRESULT at = SendMessageW(hwnd_, LB_INSERTSTRING, static_cast<WPARAM>(index),
                                  reinterpret_cast<LPARAM>(text));
  // Index -1 appends the line but stores no colour. A failed insertion returns its negative code
  // to the caller.
  if (at >= 0 && index >= 0) SendMessageW(hwnd_, LB_SETITEMDATA, static_cast<WPARAM>(at), color);
  return static_cast<int>(at);
}

COLORREF CCustomListBox::LineColor(int index) const {
  const LRESULT data = SendMessageW(hwnd_, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  return data == LB_ERR ? 0 : static_cast<COLORREF>(data);
}

void CCustomListBox::DrawLine(HDC dc, const RECT& rect, int index, UINT action, UINT state) {
  // An empty list reports item -1 when it has the focus: there is no text, only the focus frame.
  if (index < 0) {
    DrawFocusRect(dc, &rect);
    return;
  }
  const bool selected = (state & ODS_SELECTED) != 0;
  if (selected && (action & (ODA_DRAWENTIRE | ODA_SELECT)))
    FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
  else if (!selected && (action & ODA_SELECT))
    FillRect(dc, &rect, GetSysColorBrush(COLOR_WINDOW));
  if (action & ODA_FOCUS) DrawFocusRect(dc, &rect);

  const LRESULT length = SendMessageW(hwnd_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // Negative means an error; a line over 4096 characters keeps its background but shows no text.
  if (length < 0 || length > 4096) return;
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(hwnd_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));

  // Selection wins over the disabled grey, and both win over the line's own colour.
  COLORREF color = LineColor(index);
  if (selected) color = GetSysColor(COLOR_HIGHLIGHTTEXT);
  else if (state & ODS_DISABLED) color = GetSysColor(COLOR_GRAYTEXT);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF old = SetTextColor(dc, color);
  RECT area = rect;
  UINT format = DT_SINGLELINE | DT_VCENTER;
  if (GetWindowLongW(hwnd_, GWL_STYLE) & LBS_USETABSTOPS) format |= DT_EXPANDTABS;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
  SetTextColor(dc, old);
}

bool CCustomListBox::OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_MEASUREITEM) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    measure->itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENUCHECK));
    result = TRUE;
    return true;
  }
  if (message == WM_DRAWITEM) {
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    DrawLine(item.hDC, item.rcItem, static_cast<int>(item.itemID), item.itemAction, item.itemState);
    result = TRUE;
    return true;
  }
  return ListBox::OnReflectedMessage(message, wParam, lParam, result);
}

}  // namespace corv::ui
