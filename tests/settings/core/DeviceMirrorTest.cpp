// The device mirror against a link that answers like the service: what it
// reads, in which order, and what adding and removing a profile sends.
#include <gtest/gtest.h>

#include <cstring>

#include "settings/core/DeviceMirror.h"
#include "shared/core/ByteOrder.h"
#include "tests/settings/core/FakeSettingsLink.h"

namespace corv {
namespace {

using test::AppEntry;
using test::FakeSettingsLink;
using test::FakeTablet;
using C = SettingsCommand;

// All eight bytes differ, so a handle that was shortened or had its bytes swapped on the way would
// be noticed.
constexpr uint64_t kHandle = 0x1122334455667788ull;

// `count` elements of the category whose first u32 is `marker` + element index.
std::vector<uint8_t> Elements(KeyCategory category, uint32_t count, uint32_t marker) {
  // The element size depends on the category. Only the first four bytes of each element are marked
  // and the rest stay zero, which is enough to tell which element ended up where.
  const size_t size = ElementSizeOf(category);
  std::vector<uint8_t> bytes(size * count, 0);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t value = marker + i;
    std::memcpy(bytes.data() + i * size, &value, sizeof value);
  }
  return bytes;
}

uint32_t FirstWord(const uint8_t* element) { return ReadU32LE(element); }

// The fixture's tablet has two profiles, the nameless default at index 0 and Paint at index 1, so
// every test starts from known arrays.
class DeviceMirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTablet tablet;
    tablet.info.VendorId = 0x6A1D;
    tablet.info.ProductId = 0x0001;
    std::memcpy(tablet.info.ModelName, "Model One", 9);
    tablet.core.HotkeyCount = 2;
    tablet.core.DialCount = 1;
    tablet.pen.PressureMiddleX = 0.5f;
    tablet.screenMap.ScreenId = 77;
    tablet.workArea.MouseRate = 6;
    tablet.apps = {AppEntry(u""), AppEntry(u"Paint", u"C:\\paint.exe")};
    // Each category gets a slot for both profiles. Softkey and Touch are not filled below, so they
    // stand for categories with no elements.
    for (KeyCategory c : kProfileCategories) tablet.arrays[c].resize(2);
    for (uint32_t p = 0; p < 2; ++p) {
      // The marker tells profile, category and element apart: 100 for each profile, plus 10, 20 or
      // 30 for the category, plus the element index. The third pen button of profile 1 is 100 + 10
      // + 2 = 112.
      tablet.arrays[KeyCategory::PenButton][p] = Elements(KeyCategory::PenButton, 3, 100 * p + 10);
      tablet.arrays[KeyCategory::Hotkey][p] = Elements(KeyCategory::Hotkey, 2, 100 * p + 20);
      tablet.arrays[KeyCategory::Dial][p] = Elements(KeyCategory::Dial, 1, 100 * p + 30);
    }
    // The link keeps its own copy, so a test that wants another answer changes link.tablets and
    // not this local.
    link.tablets[kHandle] = tablet;
  }

  // A loaded mirror; the requests of loading are forgotten.
  std::unique_ptr<DeviceMirror> Loaded() {
    // ASSERT cannot be used in a function that returns a value, so a failed load is only recorded
    // here and the mirror is returned all the same.
    auto mirror = std::make_unique<DeviceMirror>(kHandle, link);
    EXPECT_TRUE(mirror->LoadDeviceSettings(nullptr, 1033));
    link.requests.clear();
    return mirror;
  }

  FakeSettingsLink link;
};

TEST_F(DeviceMirrorTest, LoadsRecordsThenEachProfilesArraysInOrder) {
  DeviceMirror mirror(kHandle, link);
  ASSERT_TRUE(mirror.LoadDeviceSettings(nullptr, 1033));

  // The application list must come last of the six records, since its length decides how many
  // rounds of array requests follow.
  std::vector<C> expected = {C::GetTabletInfo, C::GetTabletCoreInfo, C::GetUserSettingPenInfo,
                             C::GetUserSettingScreenMapInfo, C::GetUserSettingWorkAreaInfo,
                             C::GetUserSettingAppList};
  for (int profile = 0; profile < 2; ++profile) {
    expected.insert(expected.end(),
                    {C::GetUserSettingPenButtonData, C::GetUserSettingHotkeyData,
                     C::GetUserSettingSoftkeyData, C::GetUserSettingDialData,
                     C::GetUserSettingTouchData});
  }
  EXPECT_EQ(link.Commands(), expected);
  // Every request names the tablet although the replies carry no handle.
  for (const auto& r : link.requests) EXPECT_EQ(r.handle, kHandle) << static_cast<int>(r.command);
  // Requests 0 to 5 are the records. From 6 on, each profile takes five: 6 to 10 give profile 0
  // and 11 to 15 give profile 1.
  for (size_t i = 6; i < link.requests.size(); ++i) {
    EXPECT_EQ(link.requests[i].profileIndex, (i - 6) / 5);
  }

  // The unary plus, like float{} below, makes a plain value of the record's field, so EXPECT_EQ
  // binds its reference to a temporary and not to the field itself.
  EXPECT_EQ(+mirror.Info.ProductId, 0x0001);
  EXPECT_EQ(+mirror.CoreInfo.HotkeyCount, 2);
  EXPECT_EQ(float{mirror.PenInfo.PressureMiddleX}, 0.5f);
  EXPECT_EQ(+mirror.ScreenMap.ScreenId, 77u);
  EXPECT_EQ(+mirror.WorkArea.MouseRate, 6);
  ASSERT_EQ(mirror.Profiles.size(), 2u);
  EXPECT_TRUE(SameApplicationName(mirror.Profiles[1]->Entry, AppEntry(u"Paint")));
  const ProfileMirror& paint = *mirror.Profiles[1];
  EXPECT_EQ(paint.PenButtonData.ElementCount(), 3u);
  EXPECT_EQ(FirstWord(paint.PenButtonData.Element(2)), 112u);
  EXPECT_EQ(paint.DialData.ElementCount(), 1u);
  EXPECT_EQ(FirstWord(paint.DialData.Element(0)), 130u);
  // An empty category still knows its profile and tablet, as the loop below checks; without them
  // it could not be sent back under the right index.
  EXPECT_EQ(paint.SoftkeyData.ElementCount(), 0u);
  for (KeyCategory c : kProfileCategories) {
    EXPECT_EQ(paint.Data(c).ProfileIndex(), 1u);
    EXPECT_EQ(paint.Data(c).TabletHandle(), kHandle);
  }
  EXPECT_EQ(mirror.CurrentProfile, 0u);
  EXPECT_EQ(mirror.ModelName(), "Model One");
}

TEST_F(DeviceMirrorTest, MalformedArrayRepliesLeaveEmptyArraysAndReportFailure) {
  // Only the arrays are spoiled. The records still load, so both profiles exist, and the false
  // result is what tells the caller that their arrays are empty by failure.
  link.malformedArrays = true;
  DeviceMirror mirror(kHandle, link);
  EXPECT_FALSE(mirror.LoadDeviceSettings(nullptr, 1033));
  ASSERT_EQ(mirror.Profiles.size(), 2u);
  for (KeyCategory c : kProfileCategories) {
    EXPECT_EQ(mirror.Profiles[1]->Data(c).ElementCount(), 0u);
    EXPECT_EQ(mirror.Profiles[1]->Data(c).ProfileIndex(), 1u);
  }
}

TEST_F(DeviceMirrorTest, BrokenLinkLoadsNothingAndSaysSo) {
  // Without a reply there is no application list, so not even the default profile exists, and code
  // using the mirror must not count on index 0.
  link.broken = true;
  DeviceMirror mirror(kHandle, link);
  EXPECT_FALSE(mirror.LoadDeviceSettings(nullptr, 1033));
  EXPECT_TRUE(mirror.Profiles.empty());
  EXPECT_EQ(mirror.ModelName(), "");
}

TEST_F(DeviceMirrorTest, ModelNameWithoutNulIsCutAtTheField) {
  // With 32 letters there is no NUL to stop at, so the name must end by the field's length:
  // exactly 32 characters.
  std::memset(link.tablets[kHandle].info.ModelName, 'M', 32);
  auto mirror = Loaded();
  EXPECT_EQ(mirror->ModelName(), std::string(32, 'M'));
}

TEST_F(DeviceMirrorTest, AddingSendsListEveryProfilesArraysAndSaves) {
  auto mirror = Loaded();
  ASSERT_TRUE(mirror->AddApplicationProfile(AppEntry(u"Sketch", u"C:\\sketch.exe")));

  // One new profile sends everything again: the list, 3 * 5 array messages and the save, 17
  // requests in all. The list goes first, so the service knows of the third profile before its
  // arrays come.
  std::vector<C> expected = {C::SetUserSettingAppList};
  for (int profile = 0; profile < 3; ++profile) {
    expected.insert(expected.end(),
                    {C::SetUserSettingPenButtonData, C::SetUserSettingHotkeyData,
                     C::SetUserSettingSoftkeyData, C::SetUserSettingDialData,
                     C::SetUserSettingTouchData});
  }
  expected.push_back(C::SaveUserSetting);
  EXPECT_EQ(link.Commands(), expected);
  EXPECT_EQ(link.requests[0].count, 3u);
  // The body is 12 bytes followed by three entries of 720 bytes, 2172 in all.
  EXPECT_EQ(link.requests[0].body.size(), 12u + 3 * 720);
  for (size_t i = 1; i < 16; ++i) {
    EXPECT_EQ(link.requests[i].handle, kHandle);
    EXPECT_EQ(link.requests[i].profileIndex, (i - 1) / 5);
  }

  // The new profile starts with profile 0's functions, and the service ends
  // up holding exactly what the mirror holds.
  ASSERT_EQ(mirror->Profiles.size(), 3u);
  const ProfileMirror& added = *mirror->Profiles[2];
  EXPECT_EQ(added.HotkeyData.ElementCount(), 2u);
  // 20 + 1 = 21 is the second hotkey of profile 0; had Paint been the source, it would be 121.
  EXPECT_EQ(FirstWord(added.HotkeyData.Element(1)), 21u);
  FakeTablet& service = link.tablets[kHandle];
  ASSERT_EQ(service.apps.size(), 3u);
  EXPECT_TRUE(SameApplicationName(service.apps[2], AppEntry(u"Sketch")));
  EXPECT_EQ(service.arrays[KeyCategory::Hotkey][2], Elements(KeyCategory::Hotkey, 2, 20));
  // Paint's own arrays went out again too and must come through unchanged.
  EXPECT_EQ(service.arrays[KeyCategory::PenButton][1], Elements(KeyCategory::PenButton, 3, 110));
}

TEST_F(DeviceMirrorTest, AddingRefusesAProgramAlreadyThereByPathAndAnEmptyChoice) {
  auto mirror = Loaded();
  // What counts as the same program is the path, compared without regard to case. An entry lacking
  // a name or a path is refused as well, and all this is decided before anything is sent.
  const wire::ApplicationEntry refused[] = {
      AppEntry(u"Paint", u"C:\\paint.exe"),
      AppEntry(u"paint.exe", u"c:\\PAINT.EXE"),  // the service would choose the same profile
      AppEntry(u""),                              // nothing picked
      AppEntry(u"", u"C:\\nameless.exe"),
      AppEntry(u"Nowhere"),
  };
  for (const wire::ApplicationEntry& entry : refused) EXPECT_FALSE(mirror->AddApplicationProfile(entry));
  EXPECT_TRUE(link.requests.empty());
  EXPECT_EQ(mirror->Profiles.size(), 2u);

  // Same name, another program: a profile of its own.
  EXPECT_TRUE(mirror->AddApplicationProfile(AppEntry(u"Paint", u"D:\\other\\paint.exe")));
  EXPECT_EQ(mirror->Profiles.size(), 3u);
}

TEST_F(DeviceMirrorTest, PathsFillingTheWholeFieldCompareWithoutOverrun) {
  auto mirror = Loaded();
  // The path fills its field to the last unit and leaves no room for a NUL, so a comparison must
  // stop at the field's end. Equal paths are refused although the names differ, while one a single
  // unit shorter counts as another program.
  const std::u16string longPath(kAppFullPathUnits, u'a');
  ASSERT_TRUE(mirror->AddApplicationProfile(AppEntry(u"a", longPath)));
  EXPECT_FALSE(mirror->AddApplicationProfile(AppEntry(u"b", longPath)));
  EXPECT_TRUE(mirror->AddApplicationProfile(AppEntry(u"a", longPath.substr(1))));
}

TEST_F(DeviceMirrorTest, NinthProfileIsRefusedSoEveryListFitsOneMessage) {
  auto mirror = Loaded();
  // Two profiles are loaded already, so the six added here, App2 to App7, bring the count to the
  // limit of eight.
  for (int i = 2; i < 8; ++i) {
    const std::u16string name = u"App" + std::u16string(1, u'0' + i);
    ASSERT_TRUE(mirror->AddApplicationProfile(AppEntry(name, u"C:\\" + name + u".exe")));
  }
  ASSERT_EQ(mirror->Profiles.size(), 8u);
  // Forgets the requests of the six additions, so that an empty list afterwards shows the ninth
  // sent nothing.
  link.requests.clear();
  EXPECT_FALSE(mirror->AddApplicationProfile(AppEntry(u"Ninth", u"C:\\ninth.exe")));
  EXPECT_TRUE(link.requests.empty());
  EXPECT_EQ(mirror->Profiles.size(), 8u);
}

TEST_F(DeviceMirrorTest, RemovingRenumbersTheRestBeforeSendingWithoutSave) {
  auto mirror = Loaded();
  ASSERT_TRUE(mirror->AddApplicationProfile(AppEntry(u"Sketch", u"C:\\sketch.exe")));
  link.requests.clear();
  // Removing Paint moves Sketch from index 2 to 1. Its five arrays must take the new number before
  // they are sent, or the service would file them under a profile that no longer exists.
  ASSERT_TRUE(mirror->RemoveApplicationProfile(1));

  ASSERT_EQ(mirror->Profiles.size(), 2u);
  EXPECT_TRUE(SameApplicationName(mirror->Profiles[1]->Entry, AppEntry(u"Sketch")));
  for (KeyCategory c : kProfileCategories) EXPECT_EQ(mirror->Profiles[1]->Data(c).ProfileIndex(), 1u);

  std::vector<C> expected = {C::SetUserSettingAppList};
  for (int profile = 0; profile < 2; ++profile) {
    expected.insert(expected.end(),
                    {C::SetUserSettingPenButtonData, C::SetUserSettingHotkeyData,
                     C::SetUserSettingSoftkeyData, C::SetUserSettingDialData,
                     C::SetUserSettingTouchData});
  }
  EXPECT_EQ(link.Commands(), expected);  // no SaveUserSetting
  // Request 0 is the list and 1 to 5 belong to profile 0, so 6 to 10 are the arrays of the profile
  // that moved.
  for (size_t i = 6; i < 11; ++i) EXPECT_EQ(link.requests[i].profileIndex, 1u);
  EXPECT_EQ(link.requests[0].count, 2u);
}

TEST_F(DeviceMirrorTest, RemovingProfileZeroOrPastTheEndSendsNothing) {
  auto mirror = Loaded();
  // Profile 0 is the default and can't be removed. With two profiles only index 1 is valid, and 2
  // is the first past the end.
  EXPECT_FALSE(mirror->RemoveApplicationProfile(0));
  EXPECT_FALSE(mirror->RemoveApplicationProfile(2));
  EXPECT_TRUE(link.requests.empty());
  EXPECT_EQ(mirror->Profiles.size(), 2u);
}

TEST(CopyProfileArraysTest, CopiesAreDeepAndKeepTheirCategory) {
  ProfileMirror source(AppEntry(u""));
  const std::vector<uint8_t> keys = Elements(KeyCategory::Touch, 2, 5);
  // A reply body has its header in the first 16 bytes and the elements after it. AssignReply is
  // the way the source gets its data here, as it needs no link.
  std::vector<uint8_t> body(16 + keys.size());
  const wire::FunctionArrayHeader header{1, 0, 2};
  std::memcpy(body.data(), &header, sizeof header);
  std::memcpy(body.data() + 16, keys.data(), keys.size());
  ASSERT_TRUE(source.TouchData.AssignReply(body.data(), body.size()));

  ProfileMirror copy(AppEntry(u"x"));
  CopyProfileArrays(copy, source);
  ASSERT_EQ(copy.TouchData.ElementCount(), 2u);
  // Overwrites the first word in the source only. The copy still reads 5, its marker, which it
  // could not do if both shared one buffer.
  std::memset(source.TouchData.Element(0), 0xEE, 4);
  EXPECT_EQ(FirstWord(copy.TouchData.Element(0)), 5u);
  EXPECT_EQ(copy.TouchData.Category(), KeyCategory::Touch);
}

}  // namespace
}  // namespace corv
