// A list view (SysListView32) with the image list it shows its items with.
// Clicks on it reach onClick with the item under the pointer (-1 beside the
// items).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

#include "settings/ui/Control.h"
#include "settings/ui/ImageList.h"

namespace corv::ui {

class ListView : public Control {
 public:
  std::function<void(int item)> onClick;

  // The normal (large-icon) images; the view shares them, this object owns
  // them. Giving a new list replaces the old one in the view first.
  ImageList images;
  void ShowImages();

  void SetExtendedStyle(DWORD style) { ListView_SetExtendedListViewStyle(hwnd_, style); }
  // Returns the item's index, or -1.
  int InsertItem(int index, const std::wstring& text, int image);
  void RemoveAllItems() { ListView_DeleteAllItems(hwnd_); }
  int Count() const { return ListView_GetItemCount(hwnd_); }
  std::wstring ItemText(int index) const;
  // The first selected item, -1 when none is.
  int Selected() const { return ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED); }
  void Select(int index);
  RECT ItemRect(int index) const;

 protected:
  bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace corv::ui
