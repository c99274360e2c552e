// A pop-up menu loaded from the program's resources; its first popup is the
// list shown. Track hands the chosen command to this menu's onCommand and
// sends nothing to the owner window, so two menus may use the same command
// ids without one taking the other's choice (TPM_RETURNCMD: no WM_COMMAND).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace corv::ui {

class PopupMenu {
 public:
  PopupMenu() = default;
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;
  ~PopupMenu() { Destroy(); }

  std::function<void(uint32_t command)> onCommand;

  // Replaces a menu loaded before; false when the resource is missing.
  bool Load(UINT menuId);
  void Destroy();
  // The shown list (the first popup), or null.
  HMENU List() const { return menu_ ? GetSubMenu(menu_, 0) : nullptr; }

  // Texts of the language file's "MENU" section and their command ids, as
  // listed for menuId (menus without a list keep their template texts).
  void Translate(uint32_t menuId);
  // The list's item at position gets the command and the text.
  bool SetItem(int position, uint32_t command, const std::wstring& text);
  void Enable(uint32_t command, bool enabled);
  void Check(uint32_t command, bool checked);

  // Shows the list at a screen point for owner (which must belong to this
  // thread) until the user chooses or leaves it. Returns the chosen command,
  // 0 for none, after onCommand has had it.
  uint32_t Track(HWND owner, POINT at, UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON);

 private:
  HMENU menu_ = nullptr;
};

// Rewrites the items of list (the first popup of menu menuId) with their
// translated texts and command ids.
void TranslateMenu(HMENU list, uint32_t menuId);

}  // namespace corv::ui
