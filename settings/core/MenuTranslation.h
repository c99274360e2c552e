// How the drop-downs rewrite the menus they load: each listed entry of the
// menu's first popup gets, by its position, the text of a key of the language
// file's "MENU" section and a command id. Popup entries keep their sub-menu
// and get command 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace corv {

struct MenuItemTranslation {
  int32_t position;     // position in the first popup
  int32_t subPosition;  // position inside that entry's sub-menu, -1 for the entry itself
  const char16_t* key;  // key of section "MENU"
  uint32_t command;     // 0 for a popup entry
  bool popup;
  bool disabled;        // cannot be chosen, but is not greyed
};

// Empty for a menu that is not translated.
std::span<const MenuItemTranslation> MenuTranslationFor(uint32_t menuId);

}  // namespace corv
