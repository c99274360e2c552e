/*
 * Wraps list view messages and turns a reflected NM_CLICK into a call of onClick. Images take two
 * steps: fill images, then call ShowImages to give the view its handle; items refer to them by
 * index.
 */
#include "settings/ui/ListView.h"

namespace corv::ui {

void ListView::ShowImages() {
  // The view must not destroy a list that this object owns.
  const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  // Set before the list is handed over, since a view without this style destroys its image lists
  // along with itself.
  if (!(style & LVS_SHAREIMAGELISTS)) SetWindowLongPtrW(hwnd_, GWL_STYLE, style | LVS_SHAREIMAGELISTS);
  ListView_SetImageList(hwnd_, images.Handle(), LVSIL_NORMAL);
}

int ListView::InsertItem(int index, const std::wstring& text, int image) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  item.iImage = image;
  return static_cast<int>(SendMessageW(hwnd_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

std::wstring ListView::ItemText(int index) const {
  // Text beyond 259 characters is cut, as the buffer also holds the terminator.
  wchar_t text[260] = {};
  ListView_GetItemText(hwnd_, index, 0, text, 260);
  return text;
}

void ListView::Select(int index) {
  // Index -1 addresses every item, so the old selection is cleared first; a negative index then
  // leaves nothing selected.
  ListView_SetItemState(hwnd_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (index >= 0) ListView_SetItemState(hwnd_, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

RECT ListView::ItemRect(int index) const {
  RECT r{};
  ListView_GetItemRect(hwnd_, index, &r, LVIR_BOUNDS);
  return r;
}

bool ListView::OnReflectedMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  if (message != WM_NOTIFY) return false;
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->code != static_cast<UINT>(NM_CLICK) || !onClick) return false;
  // The notification header is the first member of NMITEMACTIVATE, so the same pointer serves for
  // both.
  onClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
  result = 0;
  return true;
}

}  // namespace corv::ui
