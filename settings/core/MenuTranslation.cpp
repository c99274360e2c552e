/*
 * Holds one constant table per translated menu and picks the table by menu id. A row ties a place
 * in the menu to a text key and a command, so the rows must follow the layout of the menu
 * resource: moving an entry there means changing its position here.
 */
#include "settings/core/MenuTranslation.h"

namespace corv {

namespace {

// A popup's own row has subPosition -1 and precedes the rows of its children. No row names
// position 5, so that entry is not rewritten. The nonzero commands here also have rows in
// FunctionCodeTable, which turns the chosen one into a function code.
constexpr MenuItemTranslation kFunctionMenu[] = {
    {0, -1, u"click", 0, true, false},
    {0, 0, u"lclick", 32779, false, false},
    {0, 1, u"rclick", 32780, false, false},
    {0, 2, u"mclick", 32781, false, false},
    {0, 3, u"dclick", 32782, false, false},
    {0, 4, u"rforward", 32783, false, false},
    {0, 5, u"rbackward", 32784, false, false},
    {1, -1, u"keyboard", 0, true, false},
    {1, 0, u"keyboard...", 32786, false, false},
    {1, 1, u"undo", 32787, false, false},
    {1, 2, u"redo", 32788, false, false},
    {2, -1, u"tablet", 0, true, false},
    {2, 0, u"modeswitch", 32791, false, false},
    {2, 1, u"displayswitch", 32792, false, false},
    {2, 2, u"handshapetool", 32834, false, false},
    {2, 3, u"dialswitch", 32830, false, true},
    {3, -1, u"navigation", 0, true, false},
    {3, 0, u"back", 32812, false, false},
    {3, 1, u"forward", 32813, false, false},
    {3, 2, u"zoomin", 32814, false, false},
    {3, 3, u"zoomout", 32815, false, false},
    {4, -1, u"application", 0, true, false},
    {4, 0, u"run", 32807, false, false},
    {6, -1, u"noaction", 32798, false, false},
    {7, -1, u"default_value", 32799, false, false},
};

// The last two rows use the same commands as in the function menu.
constexpr MenuItemTranslation kDialMenu[] = {
    {0, -1, u"wheel", 32803, false, false},
    {1, -1, u"zoom", 32804, false, false},
    {2, -1, u"brushzoom", 32805, false, false},
    {3, -1, u"keyboard...", 32818, false, false},
    {5, -1, u"noaction", 32798, false, false},
    {6, -1, u"default_value", 32799, false, false},
};

// Command 32799 is also default_value in the function menus, so the id alone does not tell which
// choice was made.
constexpr MenuItemTranslation kScreenMapMenu[] = {
    {0, -1, u"all", 32799, false, false},
    {1, -1, u"part...", 32800, false, false},
};

// Shares its text keys with the screen map menu, but not its commands.
constexpr MenuItemTranslation kWorkAreaMenu[] = {
    {0, -1, u"all", 32816, false, false},
    {1, -1, u"part...", 32817, false, false},
};

constexpr MenuItemTranslation kSpecialKeyMenu[] = {
    {0, -1, u"addspecialkeys", 32823, false, false},
};

constexpr MenuItemTranslation kRotationMenu[] = {
    {0, -1, u"selectrotate", 32824, false, false},
};

}  // namespace

std::span<const MenuItemTranslation> MenuTranslationFor(uint32_t menuId) {
  switch (menuId) {
    case 186: return kFunctionMenu;
    case 203: return kDialMenu;
    case 187: return kScreenMapMenu;
    case 202: return kWorkAreaMenu;
    case 209: return kSpecialKeyMenu;
    case 215: return kRotationMenu;
    default: return {};
  }
}

}  // namespace corv
