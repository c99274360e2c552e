// A tab strip (SysTabControl32): its tabs by index and the choice of one,
// reported to onSelectionChanged with the new index.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

#include "settings/ui/Control.h"

namespace corv::ui {

class TabControl : public Control {
 public:
  // After the user chose another tab (TCN_SELCHANGE); not for Select.
  std::function<void(int index)> onSelectionChanged;

  // Inserts a tab with its text at index; returns its index, -1 on failure.
  int InsertTab(int index, const std::wstring& text);
  void RemoveAllTabs() { TabCtrl_DeleteAllItems(hwnd_); }
  int Count() const { return TabCtrl_GetItemCount(hwnd_); }
  std::wstring TabText(int index) const;
  // The chosen tab; -1 when there is none.
  int Selected() const { return TabCtrl_GetCurSel(hwnd_); }
  void Select(int index) { TabCtrl_SetCurSel(hwnd_, index); }
  // Where a tab's page goes, in the tab control's client coordinates.
  RECT PageArea() const;
  RECT TabRect(int index) const;

 protected:
  bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace corv::ui
