// The procedure every key page runs for a chosen menu command, over a link
// that records what it was sent.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "FakeSettingsLink.h"
#include "settings/core/FunctionCodeTable.h"
#include "settings/core/KeyFunctionChoice.h"
#include "settings/core/MenuTranslation.h"
#include "shared/core/WireText.h"

namespace corv {
namespace {

using test::FakeSettingsLink;
using C = SettingsCommand;

constexpr uint64_t kHandle = 7;

wire::KeyFunction Record(uint32_t code, const std::u16string& keyStroke = u"",
                         const std::u16string& appPath = u"") {
  wire::KeyFunction r{};
  r.FunctionCode = code;
  WriteWireText(r.KeyStroke, kKeyStrokeUnits, keyStroke);
  WriteWireText(r.AppPath, kAppPathUnits, appPath);
  return r;
}

std::vector<uint8_t> Bytes(const std::vector<wire::KeyFunction>& records) {
  std::vector<uint8_t> bytes(records.size() * sizeof(wire::KeyFunction));
  if (!records.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
  return bytes;
}

// Dereferences the optional unchecked, as the two readers below do, so the index must name a key
// the block holds.
uint32_t CodeOf(const FunctionArrayBlock& block, size_t index) {
  return KeyFunctionOfKey(block, index)->FunctionCode;
}

std::u16string KeyStrokeOf(const FunctionArrayBlock& block, size_t index) {
  return ReadWireText(KeyFunctionOfKey(block, index)->KeyStroke, kKeyStrokeUnits);
}

std::u16string AppPathOf(const FunctionArrayBlock& block, size_t index) {
  return ReadWireText(KeyFunctionOfKey(block, index)->AppPath, kAppPathUnits);
}

// A tablet whose profile 0 holds three pen-button records (left click, right
// click with a leftover text, middle click) and whose defaults are all
// "no action".
class KeyFunctionChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FakeTablet& tablet = link.tablets[kHandle];
    tablet.arrays[KeyCategory::PenButton] = {
        Bytes({Record(FUNC_LEFT_CLICK), Record(FUNC_RIGHT_CLICK, u"old", u"C:\\old.exe"),
               Record(FUNC_MIDDLE_CLICK)})};
    tablet.defaults[KeyCategory::PenButton] =
        Bytes({Record(FUNC_NO_ACTION), Record(FUNC_NO_ACTION), Record(FUNC_NO_ACTION)});
    block.SetTabletHandle(kHandle);
    ASSERT_TRUE(link.SendGetCategory(block));
    ASSERT_EQ(block.ElementCount(), 3u);
    // The procedure is given the handle separately. Clearing it in the block makes a later request
    // for kHandle prove that the procedure filled it in.
    block.SetTabletHandle(0);
    // The load above logged a get; dropping it lets the tests compare the complete list of
    // requests.
    link.requests.clear();
  }

  // Dialogs that answer `answer` (OK) or cancel, remembering what they were
  // opened with.
  KeyChoiceDialogs Dialogs(bool ok, const std::u16string& answer) {
    // With ok false the text is left as it came, like a cancelled dialog. The values ok and answer
    // are copied because the closure outlives this call; openedWith is reached through this, so
    // the fixture must still exist when a dialog runs.
    auto dialog = [this, ok, answer](std::u16string& text) {
      openedWith.push_back(text);
      if (ok) text = answer;
      return ok;
    };
    return KeyChoiceDialogs{dialog, dialog, dialog};
  }

  FakeSettingsLink link;
  FunctionArrayBlock block{KeyCategory::PenButton};
  std::vector<std::u16string> openedWith;
};

TEST(FunctionCodeTableTest, PairsEachCodeWithOneCommandBothWays) {
  std::set<uint32_t> codes, commands;
  for (const FunctionCodeRow& row : FunctionCodeTable()) {
    // insert reports false for a value already present, so a repeated code or command fails here;
    // the two lookups then check the pairing in both directions.
    EXPECT_TRUE(codes.insert(row.code).second) << row.code;
    EXPECT_TRUE(commands.insert(row.command).second) << row.command;
    EXPECT_EQ(FunctionCodeForCommand(row.command), row.code);
    EXPECT_EQ(CommandForFunctionCode(row.code), row.command);
  }
  EXPECT_EQ(codes.size(), 24u);
  const uint32_t withoutRow[] = {0, FUNC_FINE_MODE, FUNC_OPEN_SETTINGS, 101};
  for (uint32_t code : withoutRow) EXPECT_EQ(CommandForFunctionCode(code), 0u) << code;
  // 32777 and 32778 are the wheel items' ids in the menu template; the
  // drop-down renumbers them, so they are no commands.
  const uint32_t unknownCommands[] = {0, 32777, 32778, 32800, 32823};
  for (uint32_t command : unknownCommands) EXPECT_EQ(FunctionCodeForCommand(command), 0u) << command;
}

TEST(FunctionCodeTableTest, EveryItemOfBothFunctionMenusHasACode) {
  for (uint32_t menu : {186u, 203u}) {
    for (const MenuItemTranslation& item : MenuTranslationFor(menu)) {
      // Choosing a command without a code stores code 0, as the 32777 case below shows, so each
      // menu item that is not a popup needs a row.
      if (item.popup) continue;
      EXPECT_NE(FunctionCodeForCommand(item.command), 0u) << menu << " " << item.command;
    }
  }
}

// One menu choice with the dialog's outcome, and the state record 1 must be in afterwards. For
// Unchanged the expected fields are the values SetUp put there.
struct DialogCase {
  uint32_t command;
  bool ok;
  std::u16string answer;
  KeyChoiceResult result;
  uint32_t storedCode;          // record 1 afterwards
  std::u16string keyStroke;
  std::u16string appPath;
};

TEST_F(KeyFunctionChoiceTest, DialogCodesStoreOnOkAndNothingOnCancel) {
  // The longest path that still fits; one more unit makes 130, and the choice is then refused
  // instead of cut.
  const std::u16string path129(129, u'p');
  const DialogCase cases[] = {
      {32786, true, u"{CTRL}{SHIFT}{F5}", KeyChoiceResult::Stored, FUNC_KEYSTROKE, u"{CTRL}{SHIFT}{F5}", u""},
      {32786, false, u"ignored", KeyChoiceResult::Unchanged, FUNC_RIGHT_CLICK, u"old", u"C:\\old.exe"},
      {32807, true, u"C:\\Tools\\paint.exe", KeyChoiceResult::Stored, FUNC_RUN, u"", u"C:\\Tools\\paint.exe"},
      {32807, false, u"ignored", KeyChoiceResult::Unchanged, FUNC_RIGHT_CLICK, u"old", u"C:\\old.exe"},
      {32807, true, path129, KeyChoiceResult::Stored, FUNC_RUN, u"", path129},
      // A path that does not fit, or none at all, is not stored.
      {32807, true, path129 + u"q", KeyChoiceResult::Unchanged, FUNC_RIGHT_CLICK, u"old", u"C:\\old.exe"},
      {32807, true, u"", KeyChoiceResult::Unchanged, FUNC_RIGHT_CLICK, u"old", u"C:\\old.exe"},
      // A code without a dialog leaves both texts empty.
      {32787, true, u"ignored", KeyChoiceResult::Stored, FUNC_UNDO, u"", u""},
      {32777, true, u"ignored", KeyChoiceResult::Stored, 0, u"", u""},
  };
  for (const DialogCase& c : cases) {
    // The cases change the block and the tablet, so each one starts from a fresh load. SetUp
    // empties the request log but not openedWith, which is cleared separately.
    SetUp();
    openedWith.clear();
    EXPECT_EQ(ApplyKeyFunctionChoice(link, kHandle, block, 1, c.command, Dialogs(c.ok, c.answer)), c.result)
        << c.command;
    EXPECT_EQ(CodeOf(block, 1), c.storedCode) << c.command;
    EXPECT_EQ(KeyStrokeOf(block, 1), c.keyStroke) << c.command;
    EXPECT_EQ(AppPathOf(block, 1), c.appPath) << c.command;
    EXPECT_EQ(CodeOf(block, 0), FUNC_LEFT_CLICK);
    // The dialog is offered the matching old text of record 1: the key stroke for 32786, the path
    // for 32807.
    if (c.command == 32786) EXPECT_EQ(openedWith, std::vector<std::u16string>{u"old"});
    if (c.command == 32807) EXPECT_EQ(openedWith, std::vector<std::u16string>{u"C:\\old.exe"});
    // Unchanged must also mean silent: neither a set nor a save may reach the link.
    if (c.result == KeyChoiceResult::Unchanged) {
      EXPECT_TRUE(link.requests.empty()) << c.command;
      continue;
    }
    // The whole block goes out with the tablet's handle, then a save.
    ASSERT_EQ(link.Commands(), (std::vector<C>{C::SetUserSettingPenButtonData, C::SaveUserSetting}));
    EXPECT_EQ(link.requests[0].handle, kHandle);
    EXPECT_EQ(link.requests[0].count, 3u);
    EXPECT_EQ(link.requests[1].handle, kHandle);
  }
}

// The reset carries the key's index, and the fake answers with the profile after replacing that
// one element. Records 0 and 2 keeping their codes shows that the index was passed on, since a
// negative item would have restored all three.
TEST_F(KeyFunctionChoiceTest, DefaultRestoresTheChosenKeyOnly) {
  EXPECT_EQ(ApplyKeyFunctionChoice(link, kHandle, block, 1, 32799, Dialogs(true, u"")),
            KeyChoiceResult::Restored);
  ASSERT_EQ(link.Commands(), (std::vector<C>{C::ResetUserSettingPenButtonData, C::SaveUserSetting}));
  EXPECT_EQ(link.requests[0].resetItem, 1);
  EXPECT_EQ(link.requests[0].handle, kHandle);
  EXPECT_TRUE(openedWith.empty());
  EXPECT_EQ(CodeOf(block, 0), FUNC_LEFT_CLICK);
  EXPECT_EQ(CodeOf(block, 1), FUNC_NO_ACTION);
  EXPECT_EQ(CodeOf(block, 2), FUNC_MIDDLE_CLICK);
}

// The block holds keys 0 to 2, so 3 is the first index outside. Both the store path and the
// restore path are tried, and each must stop before a dialog opens or a request is sent.
TEST_F(KeyFunctionChoiceTest, AKeyTheBlockDoesNotHoldIsLeftAlone) {
  EXPECT_EQ(ApplyKeyFunctionChoice(link, kHandle, block, 3, 32779, Dialogs(true, u"")),
            KeyChoiceResult::Unchanged);
  EXPECT_EQ(ApplyKeyFunctionChoice(link, kHandle, block, 3, 32799, Dialogs(true, u"")),
            KeyChoiceResult::Unchanged);
  EXPECT_TRUE(link.requests.empty());
  EXPECT_TRUE(openedWith.empty());
}

TEST_F(KeyFunctionChoiceTest, DialKeysAreModesOfTheirDialAndTouchKeysKeepTheirNames) {
  test::FakeTablet& tablet = link.tablets[kHandle];
  // Two dials of zeroed modes. Keys count through the dials four modes at a time, so key 6 is 1 *
  // 4 + 2, key 7 is the last mode of dial 1, and key 8 would need a third dial.
  tablet.arrays[KeyCategory::Dial] = {std::vector<uint8_t>(2 * sizeof(wire::DialFunctionGroup))};
  FunctionArrayBlock dial(KeyCategory::Dial);
  dial.SetTabletHandle(kHandle);
  ASSERT_TRUE(link.SendGetCategory(dial));
  // Dial 1, mode 2: key 6.
  EXPECT_EQ(ApplyKeyFunctionChoice(link, kHandle, dial, 6, 32803, {}), KeyChoiceResult::Stored);
  EXPECT_EQ(dial.DialGroupAt(1)->Mode[2].FunctionCode, FUNC_DIAL_WHEEL);
  // The get that loaded the block is still in the log, so the set is found by counting from the
  // end, just before the save.
  EXPECT_EQ(link.requests.back().command, C::SaveUserSetting);
  EXPECT_EQ(link.requests[link.requests.size() - 2].command, C::SetUserSettingDialData);
  EXPECT_EQ(ApplyKeyFunctionChoice(link, kHandle, dial, 7, 32818, Dialogs(true, u"{LEFT}&{RIGHT}")),
            KeyChoiceResult::Stored);
  EXPECT_EQ(KeyStrokeOf(dial, 7), u"{LEFT}&{RIGHT}");
  EXPECT_FALSE(KeyFunctionOfKey(dial, 8).has_value());

  wire::TouchFunction touch{};
  WriteWireText(touch.TouchName, kTouchNameUnits, u"Two-finger tap");
  std::vector<uint8_t> touchBytes(sizeof touch);
  std::memcpy(touchBytes.data(), &touch, sizeof touch);
  tablet.arrays[KeyCategory::Touch] = {touchBytes};
  FunctionArrayBlock touchBlock(KeyCategory::Touch);
  touchBlock.SetTabletHandle(kHandle);
  ASSERT_TRUE(link.SendGetCategory(touchBlock));
  // The touch tab has no run dialog: "run" without a path stores nothing.
  KeyChoiceDialogs touchDialogs = Dialogs(true, u"{ENTER}");
  // An empty function in place of the dialog counts as no path, so the choice ends as Unchanged
  // and nothing is sent.
  touchDialogs.appPath = nullptr;
  link.requests.clear();
  EXPECT_EQ(ApplyKeyFunctionChoice(link, kHandle, touchBlock, 0, 32807, touchDialogs),
            KeyChoiceResult::Unchanged);
  EXPECT_TRUE(link.requests.empty());
  EXPECT_EQ(ApplyKeyFunctionChoice(link, kHandle, touchBlock, 0, 32786, touchDialogs),
            KeyChoiceResult::Stored);
  // Storing replaces the function inside the element, while the name next to it stays.
  EXPECT_EQ(ReadWireText(touchBlock.TouchFunctionAt(0)->TouchName, kTouchNameUnits), u"Two-finger tap");
  EXPECT_EQ(KeyStrokeOf(touchBlock, 0), u"{ENTER}");
  EXPECT_EQ(link.Commands(), (std::vector<C>{C::SetUserSettingTouchData, C::SaveUserSetting}));
}

// The limit counts the terminator, so 50 allows 49 units of text. A token cut in half is dropped
// whole, and an ampersand left at the end is dropped if it is the first one in the text, the one
// that divides a dial's two directions.
TEST(KeyFunctionTextTest, CutsNeverSplitATokenNorKeepTheDividingAmpersandLast) {
  struct Case {
    std::u16string text;
    size_t units;
    std::u16string expected;
  };
  const std::u16string a48(48, u'a');
  const std::u16string a49(49, u'a');
  const std::u16string a60(60, u'a');
  // In the {ab& case the first 49 units end in {F, which goes because {F12} is cut; that bares the
  // dividing ampersand, which goes too, leaving 46 units. With x& in front, the final ampersand is
  // the second one and stays. The {x case has no closing brace, so it is plain text and is cut at
  // 49.
  const Case cases[] = {
      {a49, 50, a49},
      {a60, 50, a49},                                      // 60 units: the first 49
      {a48 + u"{F5}", 50, a48},                            // the token would be cut
      {std::u16string(45, u'a') + u"{F5}", 50, std::u16string(45, u'a') + u"{F5}"},  // fits
      {std::u16string(46, u'a') + u"{F5}", 50, std::u16string(46, u'a')},
      {std::u16string(45, u'a') + u"{F5}x", 50, std::u16string(45, u'a') + u"{F5}"},
      {a48 + u"&bbb", 50, a48},                            // "&" would end the text
      {u"x&" + std::u16string(46, u'a') + u"&b", 50, u"x&" + std::u16string(46, u'a') + u"&"},
      {std::u16string(43, u'a') + u"{ab&" + u"{F12}", 50, std::u16string(43, u'a') + u"{ab"},
      {std::u16string(44, u'a') + u"{x" + std::u16string(10, u'b'), 50, std::u16string(44, u'a') + u"{x" + u"bbb"},
      {std::u16string(129, u'p') + u"q", 130, std::u16string(129, u'p')},
      {u"{CTRL}{SHIFT}{F5}", 0, u""},
  };
  for (const Case& c : cases) {
    const std::u16string cut = CutKeyFunctionText(c.text, c.units);
    EXPECT_EQ(cut, c.expected) << std::string(c.text.begin(), c.text.end());
    // Room for the terminator must remain. With 0 units the cut is empty, and 0 + 1 is held
    // against 1 because max keeps the bound from falling to 0.
    EXPECT_LE(cut.size() + 1, std::max<size_t>(c.units, 1));
  }
}

}  // namespace
}  // namespace corv
