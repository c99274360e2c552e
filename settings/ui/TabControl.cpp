/*
 * Turns calls into tab control messages, and the WM_NOTIFY reflected by the parent into a call of
 * onSelectionChanged.
 */
#include "settings/ui/TabControl.h"

namespace corv::ui {

int TabControl::InsertTab(int index, const std::wstring& text) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  return static_cast<int>(SendMessageW(hwnd_, TCM_INSERTITEMW, static_cast<WPARAM>(index),
                                       reinterpret_cast<LPARAM>(&item)));
}

std::wstring TabControl::TabText(int index) const {
  wchar_t text[128] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  // The size counts the ending null, so a longer text is cut to 127 characters.
  item.cchTextMax = 128;
  if (!SendMessageW(hwnd_, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
    return {};
  return text;
}

RECT TabControl::PageArea() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  // FALSE shrinks the client rectangle to the display area; TRUE would compute the reverse.
  TabCtrl_AdjustRect(hwnd_, FALSE, &r);
  return r;
}

RECT TabControl::TabRect(int index) const {
  RECT r{};
  TabCtrl_GetItemRect(hwnd_, index, &r);
  return r;
}

bool TabControl::OnReflectedMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  if (message != WM_NOTIFY) return false;
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Without a handler the notification counts as not handled and goes on to the parent's
  // OnMessage.
  if (header->code != static_cast<UINT>(TCN_SELCHANGE) || !onSelectionChanged) return false;
  onSelectionChanged(Selected());
  result = 0;
  return true;
}

}  // namespace corv::ui
