/*
 * Looks up the translation list of a menu by its number and checks how the items are addressed, by
 * position and sub-position, and which command each carries.
 */
#include "settings/core/MenuTranslation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace corv;

TEST(MenuTranslation, FunctionMenuHasFiveSubMenusAndTheWheelCommands) {
  const auto items = MenuTranslationFor(186);
  int popups = 0;
  std::set<uint32_t> commands;
  for (const auto& item : items) {
    if (item.popup) {
      ++popups;
      EXPECT_EQ(item.command, 0u);
    } else {
      // A popup has command 0 and stays out of this set. The 20 distinct commands and 5 popups
      // counted below therefore make 25 items in all.
      EXPECT_TRUE(commands.insert(item.command).second) << "duplicate " << item.command;
    }
    if (item.position == 0 && item.subPosition == 4) {
      EXPECT_EQ(item.command, 32783u);
    }
    if (item.position == 0 && item.subPosition == 5) {
      EXPECT_EQ(item.command, 32784u);
    }
    // Holds in both directions: 32830 must be disabled, and no other item may be.
    EXPECT_EQ(item.disabled, item.command == 32830u);
  }
  EXPECT_EQ(popups, 5);
  EXPECT_EQ(commands.size(), 20u);
  // The separator at position 5 is left alone.
  for (const auto& item : items) EXPECT_NE(item.position, 5);
}

TEST(MenuTranslation, OtherMenusTranslateTheirListedItems) {
  EXPECT_EQ(MenuTranslationFor(187)[1].command, 32800u);
  EXPECT_EQ(std::u16string(MenuTranslationFor(202)[1].key), u"part...");
  EXPECT_EQ(MenuTranslationFor(209).size(), 1u);
  EXPECT_EQ(MenuTranslationFor(215)[0].command, 32824u);
  EXPECT_EQ(MenuTranslationFor(203).size(), 6u);
  // A number without a list gives an empty result, not an error.
  EXPECT_TRUE(MenuTranslationFor(153).empty());
}
