// The main window's list of mirrors: arrivals, removals and the chooser.
#include <gtest/gtest.h>

#include "settings/core/DeviceList.h"
#include "settings/core/DeviceView.h"
#include "settings/core/MonitorHardwareId.h"
#include "tests/settings/core/FakeSettingsLink.h"

namespace corv {
namespace {

// The mirrors are built on link, so it is declared before the list and outlives them.
class DeviceListTest : public ::testing::Test {
 protected:
  // Asks CanAdd first, so a refused handle never gets a mirror built for it.
  bool Arrive(uint64_t handle) {
    if (!list.CanAdd(handle)) return false;
    return list.Add(std::make_unique<DeviceMirror>(handle, link));
  }
  std::vector<uint64_t> Handles() const {
    std::vector<uint64_t> handles;
    for (size_t i = 0; i < list.Count(); ++i) handles.push_back(list.At(i).TabletHandle);
    return handles;
  }

  test::FakeSettingsLink link;
  DeviceList list;
};

TEST_F(DeviceListTest, FirstArrivalBecomesCurrentAndLaterOnesKeepTheChoice) {
  EXPECT_EQ(list.Current(), nullptr);
  ASSERT_TRUE(Arrive(11));
  ASSERT_TRUE(Arrive(22));
  EXPECT_EQ(list.Current()->TabletHandle, 11u);
  // Selects 22 by index; the arrival of 33 must not move the choice back or on to the newcomer.
  ASSERT_TRUE(list.Select(1));
  ASSERT_TRUE(Arrive(33));
  EXPECT_EQ(Handles(), (std::vector<uint64_t>{11, 22, 33}));
  EXPECT_EQ(list.Current()->TabletHandle, 22u);
  EXPECT_EQ(list.CurrentIndex(), 1u);
  // With three mirrors the valid indexes are 0 to 2. A refused Select leaves the earlier choice as
  // it was.
  EXPECT_FALSE(list.Select(3));
  EXPECT_EQ(list.CurrentIndex(), 1u);
}

TEST_F(DeviceListTest, HandleZeroOrAListedHandleNeverGetsASecondMirror) {
  ASSERT_TRUE(Arrive(11));
  EXPECT_FALSE(list.CanAdd(0));
  EXPECT_FALSE(list.CanAdd(11));
  // Add repeats the check of CanAdd on its own and also refuses a null pointer, so a caller that
  // skips the question cannot list a handle twice.
  EXPECT_FALSE(list.Add(std::make_unique<DeviceMirror>(11, link)));
  EXPECT_FALSE(list.Add(std::make_unique<DeviceMirror>(0, link)));
  EXPECT_FALSE(list.Add(nullptr));
  EXPECT_EQ(list.Count(), 1u);
}

TEST_F(DeviceListTest, RemovingTheCurrentMirrorMovesToTheFirstRemaining) {
  Arrive(11);
  Arrive(22);
  Arrive(33);
  list.Select(2);
  // Remove hands the mirror over to the caller, so it can still be read after it has left the
  // list. The current one was at index 2, and the choice falls back to index 0, handle 11.
  std::unique_ptr<DeviceMirror> removed = list.Remove(33);
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->TabletHandle, 33u);
  EXPECT_EQ(list.Current()->TabletHandle, 11u);

  // The list is now 11, 22 and the choice is index 1. Removing 11 shifts 22 down to index 0, yet
  // 22 must stay the current mirror, so the index has to follow it.
  list.Select(1);
  EXPECT_NE(list.Remove(11), nullptr);  // not current: the choice stays
  EXPECT_EQ(list.Current()->TabletHandle, 22u);
  EXPECT_EQ(list.Remove(99), nullptr);  // unknown handle
  EXPECT_NE(list.Remove(22), nullptr);
  EXPECT_EQ(list.Current(), nullptr);
  EXPECT_EQ(list.CurrentIndex(), std::nullopt);
}

TEST_F(DeviceListTest, TakeAllLeavesNothingCurrent) {
  Arrive(11);
  Arrive(22);
  // The mirrors move out to the caller and are destroyed here with the temporary result. Handle 11
  // is then no longer listed and may arrive again.
  EXPECT_EQ(list.TakeAll().size(), 2u);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.Current(), nullptr);
  EXPECT_TRUE(Arrive(11));
}

TEST(DeviceViewTest, PictureByUsbIdsFirstRowWins) {
  // Both ids take part in the lookup: product 0x1001 gives 307 under one vendor and 230 under the
  // other. A pair without a row gives 0.
  const struct {
    uint16_t vendor, product;
    uint32_t picture;
  } cases[] = {{0x6A2E, 0x1001, 307}, {0x6A1D, 0x1001, 230}, {0x6A1D, 0x004D, 230},
               {0x6A2E, 0x0001, 288}, {0x6A3B, 0x1004, 304}, {0x6A1D, 0x0007, 0},
               {0x6A1D, 0x1002, 254}};
  for (const auto& c : cases) {
    EXPECT_EQ(DevicePictureResource(c.vendor, c.product), c.picture) << c.vendor << ":" << c.product;
  }
  EXPECT_FALSE(HasFunctionPage(0x6A1D, 0x1002));
  EXPECT_TRUE(HasFunctionPage(0x6A2E, 0x1002));
  EXPECT_TRUE(HasFunctionPage(0x6A1D, 0x0001));
}

TEST(MonitorHardwareIdTest, TakesTheComponentAfterMonitor) {
  // The id starts at index 8, after "MONITOR" and its backslash, and the search for the closing
  // backslash starts one unit later. An id therefore has at least one unit, and without a closing
  // backslash the result is empty.
  const struct {
    std::u16string deviceId;
    std::u16string hardwareId;
  } cases[] = {
      {u"MONITOR\\ABC1234\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001", u"ABC1234"},
      {u"MONITOR\\X\\0", u"X"},
      {u"MONITOR\\ABC1234", u""},  // no backslash after the id
      {u"MONITOR\\", u""},         // shorter than 9 units
      {u"", u""},
      {u"MONITOR\\\\\\", u"\\"},  // the backslash at index 8 belongs to the id
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MonitorHardwareId(c.deviceId.c_str(), c.deviceId.size()), c.hardwareId)
        << std::string(c.deviceId.begin(), c.deviceId.end());
  }
  // The text ends at the field's end, NUL or not.
  const char16_t field[12] = {u'M', u'O', u'N', u'I', u'T', u'O', u'R', u'\\', u'A', u'B', u'\\', u'Z'};
  // Ten units end right after the B, before the closing backslash, so there is no id. With all
  // twelve the backslash at index 10 closes "AB".
  EXPECT_EQ(MonitorHardwareId(field, 10), u"");
  EXPECT_EQ(MonitorHardwareId(field, 12), u"AB");
  EXPECT_EQ(MonitorHardwareId(nullptr, 5), u"");
}

}  // namespace
}  // namespace corv
