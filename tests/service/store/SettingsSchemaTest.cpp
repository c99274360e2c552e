/*
 * Checks the table of settings leaves, which ties an element name within a group to a field of
 * SettingsLeafValues. The tests walk the table or look up one leaf, put a number in through
 * StoreLeaf and look at what comes out through LeafInteger, LeafFloat or the field itself. This
 * covers unique names, the width of the fields, and which leaves a restore request reaches.
 */
#include "service/store/core/SettingsSchema.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace corv {
namespace {

// A function that returns a value cannot use a fatal assertion, so an unknown name records a
// failure and hands back the first leaf to give the caller's reference something to bind to.
const SettingsLeaf& Leaf(SettingsGroup group, const std::u16string& name) {
  for (const SettingsLeaf& leaf : SettingsLeaves()) {
    if (leaf.Group == group && leaf.Name == name) return leaf;
  }
  ADD_FAILURE() << "no leaf";
  return SettingsLeaves()[0];
}

TEST(SettingsSchemaTest, EveryLeafHasOneNamePerGroupAndKeepsWhatIsStored) {
  std::set<std::pair<SettingsGroup, std::u16string>> names;
  for (const SettingsLeaf& leaf : SettingsLeaves()) {
    // The key is the pair, because names such as left occur in more than one group; insert reports
    // false on a repeat.
    EXPECT_TRUE(names.insert({leaf.Group, leaf.Name}).second);
    SettingsLeafValues values;
    if (IsFloatLeaf(leaf)) {
      StoreLeaf(leaf, values, 0, 0.25f, false);
      EXPECT_FLOAT_EQ(LeafFloat(leaf, values), 0.25f);
    } else {
      StoreLeaf(leaf, values, 7, 0, false);
      EXPECT_EQ(LeafInteger(leaf, values), 7);
    }
  }
  EXPECT_EQ(names.size(), 24u);
}

// The file's number forms against the fields' widths, and the link's widths
// on a restore.
TEST(SettingsSchemaTest, WidthsOfReadsWritesAndRestores) {
  struct Case {
    SettingsGroup group;
    const char16_t* name;
    int64_t text;
    bool restoring;
    int64_t written;  // what a save writes back
  };
  // From a file WindowsInk keeps 0x1FF, while a restore cuts it to the low 8 bits, 0xFF; in the
  // same way 257 restores as 1. Fields of 32 bits are written as signed numbers, so 0x80000000
  // comes out as INT32_MIN.
  const Case cases[] = {
      {SettingsGroup::Device, u"WindowsInk", 0x1FF, false, 0x1FF},
      {SettingsGroup::Device, u"WindowsInk", 0x1FF, true, 0xFF},
      {SettingsGroup::Device, u"TabletWorkMode", 257, true, 1},
      {SettingsGroup::Device, u"AntiAliasing", -1, true, 255},
      {SettingsGroup::Device, u"AntiAliasing", -1, false, -1},
      {SettingsGroup::Device, u"WorkOrientation", -1, false, 65535},
      {SettingsGroup::Device, u"MouseRate", 260, false, 4},
      {SettingsGroup::Device, u"MouseRate", 0, true, 4},
      {SettingsGroup::Device, u"ScreenId", 0xFFFFFFFFll, false, -1},
      {SettingsGroup::Device, u"TabletMonitorNumber", 3, false, 3},
      {SettingsGroup::WorkArea, u"right", 0x80000000ll, false, INT32_MIN},
      {SettingsGroup::ScreenMap, u"left", -1920, false, -1920},
  };
  for (const Case& c : cases) {
    const SettingsLeaf& leaf = Leaf(c.group, c.name);
    SettingsLeafValues values;
    StoreLeaf(leaf, values, c.text, 0, c.restoring);
    EXPECT_EQ(LeafInteger(leaf, values), c.written) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
  }
}

TEST(SettingsSchemaTest, RestoreSetsCoverTheirRequests) {
  SettingsLeafValues values;
  for (const SettingsLeaf& leaf : SettingsLeaves()) {
    // Only leaves of this one set receive the 9, so a field that still reads 0 below belongs to
    // another request or to none.
    if (leaf.RestoredBy == RestoreSet::WorkArea) StoreLeaf(leaf, values, 9, 0, true);
  }
  EXPECT_EQ(values.Settings.WorkRight, 9u);
  EXPECT_EQ(values.Settings.WindowsInk, 9);
  EXPECT_EQ(values.Settings.MouseRate, 9);
  EXPECT_EQ(values.Settings.m_MonitorRight, 0);  // the screen map has its own request
  EXPECT_EQ(values.TabletMonitorNumber, 0u);     // never restored
}

}  // namespace
}  // namespace corv
