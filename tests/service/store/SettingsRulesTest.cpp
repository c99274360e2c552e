/*
 * Checks the rules that turn settings text into values and back: parsing and formatting numbers,
 * cutting text, naming elements, bounding counts and restoring factory key records. The tests call
 * free functions on literal inputs and share no fixture or state, so they can run in any order.
 * Tables of cases hold the edge inputs, and a failing case names itself through the text streamed
 * after the expectation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "service/store/core/DefaultKeyRecords.h"
#include "service/store/core/SettingsElementNames.h"
#include "service/store/core/SettingsValueText.h"

namespace corv {
namespace {

TEST(SettingsValueText, IntegersReadAsTheFilesWriteThem) {
  struct Case {
    std::u16string Text;
    int64_t Value;
  };
  // Leading blanks and one sign are taken, then digits up to the first other character: "0x1F"
  // stops at the x and gives 0, "\t\n 3 4" gives 3. Text without digits is 0, and a number too
  // large for 64 bits stops at the nearest limit instead of wrapping.
  const Case cases[] = {
      {u"42", 42},
      {u"  -17xyz", -17},
      {u"+8", 8},
      {u"\t\n 3 4", 3},
      {u"", 0},
      {u"abc", 0},
      {u"-", 0},
      {u"0x1F", 0},
      {u"4294967295", 4294967295},
      {u"99999999999999999999999", INT64_MAX},
      {u"-99999999999999999999999", INT64_MIN},
      {u"-9223372036854775808", INT64_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSettingsInteger(c.Text), c.Value) << std::string(c.Text.begin(), c.Text.end());
  // Fields keep their low bits: a WorkOrientation of -1 is 65535, a
  // MouseRate of 260 is 4, a ScreenId written as a negative %d comes back.
  EXPECT_EQ(static_cast<uint16_t>(ParseSettingsInteger(u"-1")), 65535);
  EXPECT_EQ(static_cast<uint8_t>(ParseSettingsInteger(u"260")), 4);
  // As a signed 32-bit number this is -19088744, which is the text written. Read back as 64 bits
  // and cut to 32, it has the same bits again.
  EXPECT_EQ(static_cast<uint32_t>(ParseSettingsInteger(FormatSettingsInteger(static_cast<int32_t>(0xFEDCBA98u)))),
            0xFEDCBA98u);
}

TEST(SettingsValueText, FloatsReadAndWriteWithSixDecimals) {
  struct Case {
    std::u16string Text;
    float Value;
  };
  // An exponent without digits is dropped, so "1e" is 1, and a comma ends the number, so "3,5" is
  // 3. The words inf and nan and the overflowing 1e999 all read as 0, which keeps non-finite
  // values out of the settings.
  const Case cases[] = {
      {u"0.500000", 0.5f}, {u" 1", 1.0f},       {u"-0.25", -0.25f}, {u".75", 0.75f},   {u"2.", 2.0f},
      {u"1e2", 100.0f},    {u"1e", 1.0f},       {u"", 0.0f},        {u"x1", 0.0f},     {u"inf", 0.0f},
      {u"nan", 0.0f},      {u"1e999", 0.0f},    {u"+.", 0.0f},      {u"0x10", 0.0f},   {u"3,5", 3.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSettingsFloat(c.Text), c.Value) << std::string(c.Text.begin(), c.Text.end());
  EXPECT_EQ(FormatSettingsFloat(0.25f), u"0.250000");
  EXPECT_EQ(FormatSettingsFloat(-1.5f), u"-1.500000");
  // Only the leading digits are compared, because the float nearest to 1e30 is not exactly that
  // power of ten.
  EXPECT_EQ(FormatSettingsFloat(1e30f).substr(0, 4), u"1000");
  // A value written once reads back as itself, so later saves change nothing.
  for (float f : {0.123457f, 0.999999f, 1.000001f, 12345.678f, 0.0f, 1e-7f}) {
    // The first pass may lose digits: 1e-7 is written as 0.000000 and reads as 0. Equality is
    // therefore asked of the second pass only.
    float once = ParseSettingsFloat(FormatSettingsFloat(f));
    EXPECT_EQ(ParseSettingsFloat(FormatSettingsFloat(once)), once) << f;
  }
}

TEST(SettingsValueText, CutTextKeepsSurrogatePairsWhole) {
  EXPECT_EQ(CutText(u"abcdef", 4), u"abcd");
  EXPECT_EQ(CutText(u"ab", 4), u"ab");
  // U+1F58A takes two UTF-16 units, so a limit of 2 falls inside the pair. The cut steps back to
  // one unit rather than leave half a character; a limit of 3 holds the pair whole.
  EXPECT_EQ(CutText(u"a\U0001F58Ab", 2), u"a");
  EXPECT_EQ(CutText(u"a\U0001F58Ab", 3), u"a\U0001F58A");
}

TEST(SettingsElementNames, NamesOfModelsProfilesAndRecords) {
  EXPECT_EQ(DeviceElementName(0x6A3B, 0x004D), u"QZ_6A3B_004D");
  EXPECT_EQ(DeviceElementName(0x6a1d, 0x1001), u"QZ_6A1D_1001");
  EXPECT_EQ(ProfileElementName(0), u"AppID0");
  EXPECT_EQ(ProfileElementName(12), u"AppID12");
  EXPECT_EQ(RecordElementName(KeyCategory::PenButton, 1), u"PData01");
  EXPECT_EQ(RecordElementName(KeyCategory::Hotkey, 15), u"KData15");
  // Softkey records share the K prefix with Hotkey records, so a record's name alone does not tell
  // its category.
  EXPECT_EQ(RecordElementName(KeyCategory::Softkey, 0), u"KData00");
  EXPECT_EQ(RecordElementName(KeyCategory::Dial, 7), u"DData07");
  EXPECT_EQ(RecordElementName(KeyCategory::Touch, 3), u"TData03");
  EXPECT_STREQ(reinterpret_cast<const char*>(CategoryElementName(KeyCategory::Dial)),
               reinterpret_cast<const char*>(u"DialData"));
}

TEST(SettingsElementNames, CountsAndMouseRateAreBounded) {
  EXPECT_EQ(MaxRecordCount(KeyCategory::Hotkey), 16u);
  EXPECT_EQ(MaxRecordCount(KeyCategory::Dial), 16u);
  EXPECT_EQ(MaxRecordCount(KeyCategory::Touch), 10u);
  struct Case {
    int64_t CurrentUseCount;
    size_t Children;
    size_t Profiles;
  };
  // The count is cut to 8 bits first, then bounded by the children and by 8. For example 258
  // becomes 2, and -1 becomes 255, which 20 children and the limit bring down to 8.
  const Case cases[] = {
      {2, 4, 2},     // further AppID elements are ignored
      {5, 3, 3},     // no more than AppList's child elements
      {258, 5, 2},   // the count is 8 bits wide
      {-1, 20, 8},   // 255, bounded by what the link carries
      {0, 3, 0},
      {3, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StoredProfileCount(c.CurrentUseCount, c.Children), c.Profiles) << c.CurrentUseCount;
  // Zero becomes 4, not the lower bound 1; values above 10 come down to 10.
  EXPECT_EQ(BoundMouseRate(0), 4);
  EXPECT_EQ(BoundMouseRate(1), 1);
  EXPECT_EQ(BoundMouseRate(10), 10);
  EXPECT_EQ(BoundMouseRate(11), 10);
  EXPECT_EQ(BoundMouseRate(255), 10);
}

// Builds a record from its code; the texts default to empty so that a test spells out only the
// fields it looks at.
KeyFunction Key(int32_t code, std::u16string stroke = u"", std::u16string path = u"", std::u16string name = u"") {
  KeyFunction key;
  key.FunctionCode = code;
  key.KeyStroke = std::move(stroke);
  key.AppPath = std::move(path);
  key.TouchName = std::move(name);
  return key;
}

TEST(DefaultKeyRecords, RestoresByPositionWithinBothLists) {
  // Three factory records stand against a list of four, so position 3 exists in the list only.
  const std::vector<KeyFunction> factory = {Key(8), Key(9), Key(7, u"{CTRL}s", u"C:\\x.exe", u"Up")};
  std::vector<KeyFunction> list = {Key(1), Key(2), Key(3, u"a", u"", u"Mine"), Key(4)};

  std::vector<KeyFunction> one = list;
  EXPECT_TRUE(ApplyDefaultKeyRecords(factory, KeyCategory::Hotkey, 2, one));
  EXPECT_EQ(one[0].FunctionCode, 1);
  EXPECT_EQ(one[2].FunctionCode, 7);
  EXPECT_EQ(one[2].KeyStroke, u"{CTRL}s");
  EXPECT_EQ(one[2].AppPath, u"C:\\x.exe");
  EXPECT_EQ(one[2].TouchName, u"Mine");  // only touch records take the name

  std::vector<KeyFunction> touch = list;
  // Item -1 restores the whole category: positions 0 to 2 take the factory records.
  EXPECT_TRUE(ApplyDefaultKeyRecords(factory, KeyCategory::Touch, -1, touch));
  EXPECT_EQ(touch[0].FunctionCode, 8);
  EXPECT_EQ(touch[2].TouchName, u"Up");
  EXPECT_EQ(touch[3].FunctionCode, 4);  // no factory record 3: unchanged

  // Position 3 has no factory record, 4 and 1000 lie beyond both lists, and -2 is not the value
  // for a whole category. The call reports false and must leave the list as it was.
  for (int32_t item : {3, 4, -2, 1000}) {
    std::vector<KeyFunction> untouched = list;
    EXPECT_FALSE(ApplyDefaultKeyRecords(factory, KeyCategory::Hotkey, item, untouched)) << item;
    EXPECT_EQ(untouched[3].FunctionCode, 4);
  }
  std::vector<KeyFunction> empty;
  // Restoring never adds records: with an empty list even a whole category has nothing to restore,
  // so the result is false.
  EXPECT_FALSE(ApplyDefaultKeyRecords(factory, KeyCategory::Hotkey, -1, empty));
  EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace corv
