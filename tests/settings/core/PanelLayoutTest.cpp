// Reading the tablet's keys from the layout file through a small in-memory
// element tree.
#include <gtest/gtest.h>

#include "settings/core/PanelLayout.h"
#include "tests/settings/core/LayoutElementTree.h"

namespace corv {
namespace {

using test::Node;
using test::TreeDocument;

// Builds a key as the reader expects it: the tag is the key's name and the four edges are child
// elements holding text. They are passed as strings so that a case can supply text that is no
// clean number.
Node Key(std::u16string tag, std::u16string left, std::u16string top, std::u16string right,
         std::u16string bottom) {
  return Node{tag, u"", {{u"left", left}, {u"top", top}, {u"right", right}, {u"bottom", bottom}}};
}

// The tag here is only T. The name that the tests expect comes from one of the two language
// children, not from the tag as for other keys.
Node TouchKey(std::u16string english, std::u16string chinese) {
  Node key = Key(u"T", u"1", u"2", u"3", u"4");
  key.children.push_back({u"english", english});
  key.children.push_back({u"chinesesimplified", chinese});
  return key;
}

// One device with hotkey, dial and touch groups but no softkey group, so that the reader also
// meets a missing group. The edges of K1 are deliberately untidy.
TreeDocument SampleDocument() {
  Node device{u"QZ_6A1D_00AB", u"", {}};
  device.children.push_back({u"HOTKEY", u"", {Key(u"K1", u"12px", u"-5", u"x", u" +40"),
                                               Key(u"K2", u"1", u"2", u"3", u"4")}});
  device.children.push_back({u"DIAL", u"", {Key(u"Ring", u"0", u"0", u"9", u"9")}});
  device.children.push_back({u"TOUCH", u"", {TouchKey(u"Undo", u"\u64a4\u9500")}});
  // A group beside the device instead of inside it. It must add no key, whether or not the device
  // is found.
  Node stray{u"HOTKEY", u"", {Key(u"Stray", u"1", u"1", u"1", u"1")}};
  return TreeDocument(Node{u"layout", u"", {device, stray}});
}

// Each id is padded to four digits, so 0x0001 becomes 0001, and the case of the literal in the
// source makes no difference.
TEST(PanelLayoutTest, DeviceNamesUseUpperCaseHex) {
  EXPECT_EQ(LayoutDeviceName(0x6A1D, 0x0001), u"QZ_6A1D_0001");
  EXPECT_EQ(LayoutDeviceName(0x6a2e, 0xabcd), u"QZ_6A2E_ABCD");
  // A file that spells the ids in lower case describes no model.
  TreeDocument lower(Node{u"layout", u"", {{u"QZ_6a1d_00ab", u"", {{u"HOTKEY", u"", {Key(u"K", u"1", u"1", u"1", u"1")}}}}}});
  EXPECT_TRUE(ReadPanelLayout(lower, 0x6A1D, 0x00AB, 1033).HotkeyKeys.empty());
}

TEST(PanelLayoutTest, ReadsKeysOfTheModelInOrderWithTheirRectangles) {
  // The document is a temporary destroyed at the end of this statement, so the checks below need
  // key lists that do not point into its tree.
  const PanelKeyLists keys = ReadPanelLayout(SampleDocument(), 0x6A1D, 0x00AB, 1033);
  ASSERT_EQ(keys.HotkeyKeys.size(), 2u);
  EXPECT_EQ(keys.HotkeyKeys[0].Name, u"K1");
  EXPECT_EQ(keys.HotkeyKeys[0].Left, 12);
  EXPECT_EQ(keys.HotkeyKeys[0].Top, -5);
  // The text "x" has no digits and gives 0; the key is still listed. In the same key "12px" gives
  // 12 and " +40" gives 40.
  EXPECT_EQ(keys.HotkeyKeys[0].Right, 0);
  EXPECT_EQ(keys.HotkeyKeys[0].Bottom, 40);
  EXPECT_EQ(keys.HotkeyKeys[1].Name, u"K2");
  EXPECT_TRUE(keys.SoftkeyKeys.empty());
  ASSERT_EQ(keys.DialKeys.size(), 1u);
  EXPECT_EQ(keys.DialKeys[0].Name, u"Ring");
  ASSERT_EQ(keys.TouchKeys.size(), 1u);
  EXPECT_EQ(keys.TouchKeys[0].Name, u"Undo");
  EXPECT_EQ(keys.TouchKeys[0].Bottom, 4);
}

// Language 2052 selects the chinesesimplified child. 1031, for which the key has no name, falls
// back to the english one.
TEST(PanelLayoutTest, TouchNamesFollowTheUiLanguage) {
  EXPECT_EQ(ReadPanelLayout(SampleDocument(), 0x6A1D, 0x00AB, 2052).TouchKeys[0].Name,
            u"\u64a4\u9500");
  EXPECT_EQ(ReadPanelLayout(SampleDocument(), 0x6A1D, 0x00AB, 1031).TouchKeys[0].Name, u"Undo");
}

TEST(PanelLayoutTest, UnknownModelOrUnloadedFileHasNoKeys) {
  // Not even the group lying directly under the document element.
  const PanelKeyLists unknown = ReadPanelLayout(SampleDocument(), 0x6A1D, 0x0002, 1033);
  EXPECT_TRUE(unknown.HotkeyKeys.empty());
  EXPECT_TRUE(unknown.TouchKeys.empty());

  // A document without a root element is how a file that could not be loaded appears to the
  // reader, which must return empty lists instead of using the null pointer.
  class Unloaded : public PanelLayoutDocument {
    std::unique_ptr<LayoutElement> DocumentElement() const override { return nullptr; }
  } unloaded;
  EXPECT_TRUE(ReadPanelLayout(unloaded, 0x6A1D, 0x00AB, 1033).DialKeys.empty());
}

// Both limits cut rather than reject: 100 keys become the first kMaxPanelKeys, and a name of 150
// units is shortened to kMaxPanelKeyNameUnits.
TEST(PanelLayoutTest, KeyCountAndNamesAreBounded) {
  Node group{u"SOFTKEY", u"", {}};
  for (int i = 0; i < 100; ++i) group.children.push_back(Key(std::u16string(150, u'n'), u"1", u"1", u"1", u"1"));
  TreeDocument document(Node{u"r", u"", {{u"QZ_0001_0002", u"", {group}}}});
  const PanelKeyLists keys = ReadPanelLayout(document, 1, 2, 1033);
  ASSERT_EQ(keys.SoftkeyKeys.size(), kMaxPanelKeys);
  EXPECT_EQ(keys.SoftkeyKeys[0].Name.size(), kMaxPanelKeyNameUnits);
}

// Leading spaces and tabs are skipped, one sign may follow, and digits are read up to the first
// other character, so "1 2" gives 1. Text without digits gives 0. Values outside the 32-bit range
// stop at its ends instead of wrapping.
TEST(PanelLayoutTest, PositionNumbers) {
  const struct {
    std::u16string text;
    // The smallest value is written as -2147483647 - 1 in the cases because 2147483648 by itself
    // does not fit an int.
    int32_t value;
  } cases[] = {{u"12px", 12},     {u"-5", -5},   {u"x", 0},         {u"", 0},
               {u"  \t7", 7},     {u"+3", 3},    {u"-", 0},         {u"1 2", 1},
               {u"99999999999", 2147483647},     {u"-99999999999", -2147483647 - 1},
               {u"-2147483648", -2147483647 - 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ParseLayoutNumber(c.text), c.value) << std::string(c.text.begin(), c.text.end());
  }
}

}  // namespace
}  // namespace corv
