/*
 * Checks the rules that decide what the function page shows, without opening a window: which key
 * tabs appear, which profile buttons are enabled and where the profile strip starts. Each function
 * under test works from plain counts and indexes, so the tables concentrate on the limits, such as
 * no keys, no profiles and a full list of eight.
 */
#include "settings/pages/keys/core/FunctionPageState.h"

#include <gtest/gtest.h>

namespace corv {
namespace {

TEST(KeyTabOrder, FollowsTheFixedOrderAndSkipsAbsentCategories) {
  using enum KeyTab;
  struct Case {
    const char* what;
    // In the order hotkeys, softkeys, dials, touch. A zero count drops that tab, and product
    // 0x0004 drops the dial tab whatever its count.
    KeyCounts counts;
    uint16_t product;
    std::vector<KeyTab> tabs;
  } cases[] = {
      {"all four", {8, 4, 2, 6}, 0x1001, {Hotkey, Softkey, Dial, Touch}},
      {"product 0x0004 with dials and touch", {8, 0, 2, 6}, 0x0004, {Hotkey, Touch}},
      {"product 0x0004 with every kind", {8, 4, 2, 6}, 0x0004, {Hotkey, Softkey, Touch}},
      {"soft and touch only", {0, 4, 0, 6}, 0x0003, {Softkey, Touch}},
      {"dials only", {0, 0, 1, 0}, 0x1001, {Dial}},
      {"no keys", {0, 0, 0, 0}, 0x1001, {}},
      {"only dials on 0x0004 leaves no tab", {0, 0, 2, 0}, 0x0004, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyTabOrder(c.counts, c.product), c.tabs) << c.what;
  }
}

// Previous and Remove need a current index above 0, so the first profile cannot be removed. Next
// needs a later profile, and Add stops at eight: 7 still allows it.
TEST(ProfileButtonStates, EnableStatesForOneThreeAndEightProfiles) {
  struct Case {
    size_t count, current;
    bool previous, next, remove, add;
  } cases[] = {
      {1, 0, false, false, false, true},
      {3, 0, false, true, false, true},
      {3, 1, true, true, true, true},
      {3, 2, true, false, true, true},
      {8, 0, false, true, false, false},
      {8, 7, true, false, true, false},
      {7, 6, true, false, true, true},
      // An empty list (no profile read) never underflows to "next enabled".
      {0, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    const ProfileButtons b = ProfileButtonStates(c.count, c.current);
    EXPECT_EQ(b.Previous, c.previous) << c.count << "/" << c.current;
    EXPECT_EQ(b.Next, c.next) << c.count << "/" << c.current;
    EXPECT_EQ(b.Remove, c.remove) << c.count << "/" << c.current;
    EXPECT_EQ(b.Add, c.add) << c.count << "/" << c.current;
  }
}

// The start is the index rounded down to a multiple of nine, so 17 gives 9. The last index is the
// count less one, held at 0 for an empty list.
TEST(ProfileStrip, StartsAtAMultipleOfNineAndTheLastIndexNeverUnderflows) {
  EXPECT_EQ(FirstShownProfile(0), 0u);
  EXPECT_EQ(FirstShownProfile(8), 0u);
  EXPECT_EQ(FirstShownProfile(9), 9u);
  EXPECT_EQ(FirstShownProfile(17), 9u);
  EXPECT_EQ(LastProfileIndex(0), 0u);
  EXPECT_EQ(LastProfileIndex(1), 0u);
  EXPECT_EQ(LastProfileIndex(8), 7u);
}

}  // namespace
}  // namespace corv
