// The user's settings file on a disk without room: a save that cannot write
// the whole file keeps the old one, the settings stay in memory for the next
// save, and a first-run copy that does not fit leaves nothing behind. Real
// files on the runner's small volume, filled by the test.
#include <gtest/gtest.h>

#include <windows.h>

#include "service/store/SettingsDocuments.h"
#include "tests/service/store/SettingsStoreFixture.h"
#include "tests/support/SmallVolume.h"

namespace corv {
namespace {

using test::FileExists;
using test::ReadFileBytes;
using test::SmallVolume;

constexpr uint16_t kVendor = 0x6A1D;
constexpr uint16_t kProduct = 0x0003;

// What a full disk leaves free: some of the file fits, or none.
constexpr uint64_t kRoomLeft[] = {16 * 1024, 0};

class SettingsFullDiskTest : public test::SettingsStoreTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(SmallVolume::Root().empty()) << "run by tests/run-tests.sh, which mounts the small volume";
    SmallVolume::Clear();
    SettingsStoreTest::SetUp();
    m_Environment.AppData = SmallVolume::Root();
  }
  void TearDown() override {
    SmallVolume::Clear();
    SettingsStoreTest::TearDown();
  }

  void Fill(uint64_t leaveBytes) { ASSERT_EQ(SmallVolume::Fill(leaveBytes), leaveBytes); }

  // The model's pressure curve as a new start of the service reads it.
  float StoredPressureLeft() {
    SettingsDocuments next(m_Environment);
    next.LoadUserConfig();
    StoredTabletSettings stored;
    if (next.LoadTabletSettings(kVendor, kProduct, stored) != TabletSettingsLoad::Loaded) return -1.0f;
    return stored.Settings.PressureLeft;
  }

  // Nothing but the user file, whole, in the user's folder.
  void ExpectNoOtherFile() {
    EXPECT_FALSE(FileExists(UserFile() + L".tmp"));
    EXPECT_FALSE(FileExists(UserFile() + L".bad"));
  }
};

TEST_F(SettingsFullDiskTest, ASaveWithoutRoomKeepsTheWholeFileAndTheNextSaveWithRoomLands) {
  for (uint64_t left : kRoomLeft) {
    SCOPED_TRACE(std::to_string(left) + " bytes free");
    SmallVolume::Clear();
    SettingsDocuments documents(m_Environment);
    documents.LoadUserConfig();
    StoredTabletSettings stored;
    ASSERT_EQ(documents.LoadTabletSettings(kVendor, kProduct, stored), TabletSettingsLoad::Loaded);
    stored.Settings.PressureLeft = 0.25f;
    ASSERT_TRUE(documents.SaveTabletSettings(kVendor, kProduct, stored.Settings, 0, *stored.Profiles));
    const std::string saved = ReadFileBytes(UserFile());

    Fill(left);
    stored.Settings.PressureLeft = 0.5f;
    EXPECT_FALSE(documents.SaveTabletSettings(kVendor, kProduct, stored.Settings, 0, *stored.Profiles));
    // The final save at the service's end as well.
    EXPECT_FALSE(documents.SaveUserConfig());
    const std::string now = ReadFileBytes(UserFile());
    EXPECT_TRUE(now == saved) << "the user file holds " << now.size() << " bytes, not the " << saved.size()
                              << " last saved";
    ExpectNoOtherFile();
    // A crash now: the next start has the settings last written.
    EXPECT_EQ(StoredPressureLeft(), 0.25f);

    // The change stayed in memory: the next save with room writes it.
    SmallVolume::MakeRoom();
    EXPECT_TRUE(documents.SaveUserConfig());
    EXPECT_EQ(StoredPressureLeft(), 0.5f);
    ExpectNoOtherFile();
  }
}

TEST_F(SettingsFullDiskTest, AFirstStartWithoutRoomLeavesNoFileAndTheFirstSaveWithRoomStartsIt) {
  for (uint64_t left : kRoomLeft) {
    SCOPED_TRACE(std::to_string(left) + " bytes free");
    SmallVolume::Clear();
    Fill(left);
    SettingsDocuments documents(m_Environment);
    documents.LoadUserConfig();
    documents.LoadDefaultConfig();
    EXPECT_FALSE(FileExists(UserFile()));
    ExpectNoOtherFile();

    // The tablet starts from its factory settings, and a save starts the file
    // from it alone: that fits in 16 KiB, not in nothing.
    StoredTabletSettings stored;
    ASSERT_EQ(documents.LoadTabletSettings(kVendor, kProduct, stored), TabletSettingsLoad::Loaded);
    stored.Settings.PressureLeft = 0.75f;
    const bool saved = documents.SaveTabletSettings(kVendor, kProduct, stored.Settings, 0, *stored.Profiles);
    EXPECT_EQ(saved, left > 0);
    EXPECT_EQ(FileExists(UserFile()), saved);
    ExpectNoOtherFile();

    SmallVolume::MakeRoom();
    EXPECT_TRUE(documents.SaveTabletSettings(kVendor, kProduct, stored.Settings, 0, *stored.Profiles));
    EXPECT_EQ(StoredPressureLeft(), 0.75f);
    ExpectNoOtherFile();
  }
}

}  // namespace
}  // namespace corv
