/*
 * Exercises the layout of the four key tabs, the text shown under a key and the choice of panel
 * picture. The layout tests hand panel keys and a DesignToPage scale to LayOutKeyTab, then compare
 * the ids, texts and rectangles it returns. The description tests feed a filled wire record to
 * KeyDescription, and the picture test asks PanelPictureId for known and unknown pairs of USB ids.
 * No window is created, so only computed values are compared.
 */
#include "settings/pages/keys/core/KeyTabLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "shared/core/SettingsLink.h"

namespace corv {
namespace {

// Builds a column of n keys, each 100 wide and 20 high, one every 30 units from top 20. Key 1 is
// therefore {200, 50, 300, 70} with the text "Tb", and the expected rectangles below are derived
// from these numbers.
std::vector<PanelKey> Keys(size_t n) {
  std::vector<PanelKey> keys;
  for (size_t i = 0; i < n; ++i) {
    const int top = 20 + static_cast<int>(i) * 30;
    keys.push_back(PanelKey{u"T" + std::u16string(1, static_cast<char16_t>(u'a' + i)), 200, top, 300, top + 20});
  }
  return keys;
}

TEST(LayOutKeyTab, IdsRectanglesAndLabelsPerTab) {
  // At 556 x 400 the scale is one to one, so expected values are the design offsets themselves.
  const DesignToPage same = DesignToPage::ForPage(556, 400);
  const std::vector<PanelKey> keys = Keys(3);
  struct Case {
    KeyTab tab;
    int combo, label, description;
    std::u16string labelText;
    Rect labelRect, descriptionRect;
    bool leftAligned;
  } cases[] = {
      {KeyTab::Hotkey, 33001, 33021, 33041, u"K2:", {140, 50, 180, 70}, {170, 70, 330, 94}, false},
      {KeyTab::Softkey, 33211, 33231, 33251, u"K2:", {140, 50, 180, 70}, {170, 70, 330, 94}, false},
      {KeyTab::Dial, 33151, 33171, 33191, u"D1:", {140, 50, 180, 70}, {170, 80, 330, 104}, false},
      {KeyTab::Touch, 33061, 33081, 33101, u"Tb", {70, 50, 200, 70}, {170, 70, 330, 90}, true},
  };
  // Index 1 tells the numbering schemes apart: hotkeys and softkeys count from one (K2:), dials
  // from zero (D1:), and touch keys show the panel key's own text. A hotkey label spans L - 60 to
  // L - 20, here 140 to 180, while a touch label spans L - 130 to L. The dial description starts
  // 10 below the combo instead of directly under it.
  for (const Case& c : cases) {
    const KeyTabLayout layout = LayOutKeyTab(c.tab, keys, same);
    ASSERT_EQ(layout.Keys.size(), 3u);
    const KeyControlLayout& k = layout.Keys[1];
    EXPECT_EQ(k.ComboId, c.combo);
    EXPECT_EQ(k.LabelId, c.label);
    EXPECT_EQ(k.DescriptionId, c.description);
    EXPECT_EQ(k.LabelText, c.labelText);
    EXPECT_EQ(k.Combo, (Rect{200, 50, 300, 70}));
    EXPECT_EQ(k.Label, c.labelRect);
    EXPECT_EQ(k.Description, c.descriptionRect);
    EXPECT_EQ(k.LabelLeftAligned, c.leftAligned);
  }
}

TEST(LayOutKeyTab, ScalesWithFloatFactorsAndTruncates) {
  // 834 x 600 is one and a half times the design size.
  const DesignToPage scale = DesignToPage::ForPage(834, 600);
  // The odd coordinates all land on a half: 101 becomes 151.5 and is cut to 151, 203 becomes 304.5
  // and is cut to 304. Rounding up would give 152 and 305, and an integer factor would leave 101
  // unchanged. The label's left edge is (101 - 60) * 1.5 = 61.5, cut to 61.
  const KeyTabLayout layout = LayOutKeyTab(KeyTab::Hotkey, std::vector<PanelKey>{{u"", 101, 33, 203, 55}}, scale);
  ASSERT_EQ(layout.Keys.size(), 1u);
  EXPECT_EQ(layout.Keys[0].Combo, (Rect{151, 49, 304, 82}));
  EXPECT_EQ(layout.Keys[0].Label, (Rect{61, 49, 121, 82}));
}

TEST(LayOutKeyTab, AtMostTwentyKeysAndTheCategoryLimit) {
  const DesignToPage same = DesignToPage::ForPage(556, 400);
  // Thirty keys exceed the limit of each tab, so the surplus has to be dropped.
  const std::vector<PanelKey> many = Keys(30);
  EXPECT_EQ(LayOutKeyTab(KeyTab::Hotkey, many, same).Keys.size(), kMaxKeyFunctions);
  EXPECT_EQ(LayOutKeyTab(KeyTab::Softkey, many, same).Keys.size(), kMaxKeyFunctions);
  // The dial limit is counted in groups, with four modes to a group.
  EXPECT_EQ(LayOutKeyTab(KeyTab::Dial, many, same).Keys.size(), kMaxDialGroups * 4);
  EXPECT_EQ(LayOutKeyTab(KeyTab::Touch, many, same).Keys.size(), kMaxTouchFunctions);
  for (KeyTab tab : {KeyTab::Hotkey, KeyTab::Softkey, KeyTab::Dial, KeyTab::Touch}) {
    EXPECT_LE(LayOutKeyTab(tab, many, same).Keys.size(), kMaxKeysPerTab);
    EXPECT_TRUE(LayOutKeyTab(tab, {}, same).Keys.empty());
  }
}

// The ids of all four tabs go into one set, so a clash between two tabs counts as much as one
// within a tab. The 30 keys fill each tab to its limit, which brings the highest ids into the
// check.
TEST(LayOutKeyTab, NoTwoControlsOfThePagesShareAnId) {
  const DesignToPage same = DesignToPage::ForPage(556, 400);
  const std::vector<PanelKey> many = Keys(30);
  std::set<int> ids;
  size_t total = 0;
  auto add = [&](int id) {
    ids.insert(id);
    ++total;
  };
  for (KeyTab tab : {KeyTab::Hotkey, KeyTab::Softkey, KeyTab::Dial, KeyTab::Touch}) {
    const KeyTabIds& page = KeyTabIdsOf(tab);
    add(page.PictureFrameId);
    add(page.RestoreButtonId);
    const KeyTabLayout layout = LayOutKeyTab(tab, many, same);
    for (const KeyControlLayout& k : layout.Keys) {
      add(k.ComboId);
      add(k.LabelId);
      add(k.DescriptionId);
    }
    for (const DialGroupLayout& g : layout.DialGroups) add(g.Id);
  }
  // A repeated id raises total but not the size of the set, so equality means all are distinct.
  EXPECT_EQ(ids.size(), total);
}

TEST(LayOutKeyTab, DialGroupsFrameFourModesEachAndAShortLastDial) {
  const DesignToPage same = DesignToPage::ForPage(556, 400);
  const std::vector<PanelKey> keys = Keys(10);  // two full dials and two modes of a third
  const KeyTabLayout layout = LayOutKeyTab(KeyTab::Dial, keys, same);
  ASSERT_EQ(layout.DialGroups.size(), 3u);
  EXPECT_EQ(layout.Keys[0].LabelText, u"D0:");
  // Mode numbers run on across dials and do not restart at each group.
  EXPECT_EQ(layout.Keys[9].LabelText, u"D9:");
  for (int d = 0; d < 3; ++d) EXPECT_EQ(layout.DialGroups[d].DialNumber, d);
  // frame: L - 64, T of the first mode - 20, R + 34, B of the last mode + 36
  // (outside the labels from L - 60 and the description lines to R + 30 and
  // B + 34)
  EXPECT_EQ(layout.DialGroups[0].Frame, (Rect{136, 0, 334, keys[3].Bottom + 36}));
  // Modes 4 to 7 have tops from 140 to 230, so this frame runs from 140 - 20 = 120 to 250 + 36 =
  // 286.
  EXPECT_EQ(layout.DialGroups[1].Frame, (Rect{136, keys[4].Top - 20, 334, keys[7].Bottom + 36}));
  // The short dial ends at its last existing mode, key 9, giving a bottom of 310 + 36 = 346 rather
  // than room for four modes.
  EXPECT_EQ(layout.DialGroups[2].Frame, (Rect{136, keys[8].Top - 20, 334, keys[9].Bottom + 36}));
}

// Fills both text fields whatever the code is, so the result of KeyDescription reveals which field
// it chose. The sizeof of each literal includes its NUL, so both copies are terminated.
wire::KeyFunction Function(uint32_t code) {
  wire::KeyFunction f{};
  f.FunctionCode = code;
  std::memcpy(f.KeyStroke, u"{Ctrl}&S", sizeof(u"{Ctrl}&S"));
  std::memcpy(f.AppPath, u"C:\\a.exe", sizeof(u"C:\\a.exe"));
  return f;
}

// The tab decides which codes have a line: hotkeys and softkeys show a key stroke or a program
// path, dials only the dial key stroke, and touch keys either kind of key stroke but no path. The
// other pairs must give nullopt, which differs from an empty string.
TEST(KeyDescription, WhatTheLineUnderEachKeyShows) {
  const std::u16string stroke = u"{Ctrl}&S", path = u"C:\\a.exe";
  struct Case {
    KeyTab tab;
    uint32_t code;
    std::optional<std::u16string> line;
  } cases[] = {
      {KeyTab::Hotkey, FUNC_KEYSTROKE, stroke}, {KeyTab::Hotkey, FUNC_RUN, path},
      {KeyTab::Hotkey, FUNC_DIAL_KEYSTROKE, std::nullopt}, {KeyTab::Hotkey, 1, std::nullopt},
      {KeyTab::Softkey, FUNC_KEYSTROKE, stroke}, {KeyTab::Softkey, FUNC_RUN, path},
      {KeyTab::Dial, FUNC_DIAL_KEYSTROKE, stroke}, {KeyTab::Dial, FUNC_KEYSTROKE, std::nullopt},
      {KeyTab::Dial, FUNC_RUN, std::nullopt}, {KeyTab::Touch, FUNC_KEYSTROKE, stroke},
      {KeyTab::Touch, FUNC_DIAL_KEYSTROKE, stroke}, {KeyTab::Touch, FUNC_RUN, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyDescription(c.tab, Function(c.code)), c.line) << static_cast<int>(c.tab) << "/" << c.code;
  }
  // A key stroke filling its whole field (no NUL) stays inside the field.
  wire::KeyFunction full{};
  full.FunctionCode = FUNC_KEYSTROKE;
  for (char16_t& u : full.KeyStroke) u = u'x';
  // A read running on into AppPath would pick up this y and fail the comparison.
  full.AppPath[0] = u'y';
  EXPECT_EQ(KeyDescription(KeyTab::Hotkey, full), std::u16string(kKeyStrokeUnits, u'x'));
}

// Both ids and the tab take part in the choice: 0x1001 on the hotkey tab gives 309 or 218
// depending on the first id, and on the touch tab with 0x1234 it gives 0, the result for a
// combination without a picture.
TEST(PanelPictureId, ByTabAndUsbIds) {
  EXPECT_EQ(PanelPictureId(KeyTab::Hotkey, 0x6A2E, 0x1001), 309);
  EXPECT_EQ(PanelPictureId(KeyTab::Hotkey, 0x1234, 0x1001), 218);
  EXPECT_EQ(PanelPictureId(KeyTab::Hotkey, 0x1234, 0x1004), 296);
  EXPECT_EQ(PanelPictureId(KeyTab::Hotkey, 0x1234, 0x0009), 0);
  EXPECT_EQ(PanelPictureId(KeyTab::Softkey, 0x1234, 0x0004), 264);
  EXPECT_EQ(PanelPictureId(KeyTab::Dial, 0x6A2E, 0x1001), 217);
  EXPECT_EQ(PanelPictureId(KeyTab::Touch, 0x1234, 0x0003), 234);
  EXPECT_EQ(PanelPictureId(KeyTab::Touch, 0x1234, 0x1001), 0);
}

}  // namespace
}  // namespace corv
