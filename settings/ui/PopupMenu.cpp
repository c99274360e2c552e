/*
 * Loads a menu resource, rewrites its items and runs it as a popup. The edits and Track work on
 * the first popup, fetched afresh through List, so without a loaded menu they do nothing or report
 * failure. Translation may change command ids too, so Enable and Check need the ids in force after
 * it.
 */
#include "settings/ui/PopupMenu.h"

#include "settings/core/MenuTranslation.h"
#include "settings/ui/UiText.h"
#include "shared/win/WideText.h"

namespace corv::ui {

bool PopupMenu::Load(UINT menuId) {
  Destroy();
  menu_ = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(menuId));
  return menu_ != nullptr;
}

void PopupMenu::Destroy() {
  if (menu_) DestroyMenu(menu_);
  menu_ = nullptr;
}

void PopupMenu::Translate(uint32_t menuId) { TranslateMenu(List(), menuId); }

bool PopupMenu::SetItem(int position, uint32_t command, const std::wstring& text) {
  HMENU list = List();
  return list && ModifyMenuW(list, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, command, text.c_str());
}

void PopupMenu::Enable(uint32_t command, bool enabled) {
  if (HMENU list = List()) EnableMenuItem(list, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void PopupMenu::Check(uint32_t command, bool checked) {
  if (HMENU list = List()) CheckMenuItem(list, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

uint32_t PopupMenu::Track(HWND owner, POINT at, UINT flags) {
  HMENU list = List();
  if (!list) return 0;
  // A tray menu closes when the user clicks elsewhere only if its owner is
  // in front.
  SetForegroundWindow(owner);
  const auto command = static_cast<uint32_t>(
      TrackPopupMenu(list, flags | TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr));
  // Zero means no choice or a failure, so an item whose command is 0 never reaches onCommand.
  if (command != 0 && onCommand) onCommand(command);
  return command;
}

void TranslateMenu(HMENU list, uint32_t menuId) {
  if (!list) return;
  for (const MenuItemTranslation& item : MenuTranslationFor(menuId)) {
    HMENU owner = list;
    int position = item.position;
    // A subPosition of 0 or more names an item one level down: position 2 with subPosition 0 is
    // the first item of the submenu at 2.
    if (item.subPosition >= 0) {
      owner = GetSubMenu(list, item.position);
      position = item.subPosition;
      if (!owner) continue;
    }
    if (position >= GetMenuItemCount(owner)) continue;
    const std::wstring text = LoadUiText(L"MENU", Wide(item.key));
    if (item.popup) {
      // The item's own submenu is handed back, since with MF_POPUP the id argument is a submenu
      // handle, not a command.
      HMENU sub = GetSubMenu(owner, position);
      ModifyMenuW(owner, position, MF_BYPOSITION | MF_POPUP | MF_STRING,
                  reinterpret_cast<UINT_PTR>(sub), text.c_str());
    } else {
      UINT flags = MF_BYPOSITION | MF_STRING;
      if (item.disabled) flags |= MF_DISABLED;  // not MF_GRAYED: it looks like the others
      ModifyMenuW(owner, position, flags, item.command, text.c_str());
    }
  }
}

}  // namespace corv::ui
