/*
 * Checks how SettingsDocuments finds, loads and saves the user's settings file, and what it does
 * when that file is missing, damaged, locked or not writable. The tests steer the fixture's
 * environment, call LoadUserConfig before they load or save a tablet, and then compare return
 * values and the bytes on disk. To prove that a value was really stored, a second
 * SettingsDocuments is loaded from the same environment. The last test uses the real system
 * environment instead.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "service/store/SettingsDocuments.h"
#include "tests/service/store/SettingsStoreFixture.h"

namespace corv {
namespace {

using test::FileExists;
using test::ReadFileBytes;
using test::SettingsStoreTest;
using test::WriteFileBytes;

// The value 0.125 marks settings that no load has touched: it is still there after NothingStored
// and replaced after a load that finds another value. It is exact in binary, so comparing for
// equality is sound.
StoredTabletSettings Defaults() {
  StoredTabletSettings stored;
  stored.Settings.PressureLeft = 0.125f;
  return stored;
}

// Follows a user without a file: the copy, a load from it, a changed value, and a new start that
// must see the change.
TEST_F(SettingsStoreTest, FirstStartCopiesTheShippedUserFileIntoTheUsersFolder) {
  SettingsDocuments documents(m_Environment);
  documents.LoadUserConfig();
  EXPECT_EQ(documents.Paths().UserFile, UserFile());
  EXPECT_EQ(ReadFileBytes(UserFile()), ShippedFile(L"config_user.xml"));
  EXPECT_GE(m_Environment.WritesBegun, 1);
  // Each write is enclosed in a begin and an end; unequal counts would mean that a write was left
  // open.
  EXPECT_EQ(m_Environment.WritesBegun, m_Environment.WritesEnded);
  StoredTabletSettings stored = Defaults();
  EXPECT_EQ(documents.LoadTabletSettings(0x6A1D, 0x0003, stored), TabletSettingsLoad::Loaded);
  // The shipped file's 0 has replaced the 0.125 from Defaults, so the value does come from the
  // copied file.
  EXPECT_EQ(stored.Settings.PressureLeft, 0.0f);

  // A change is saved into the user's file only; the shipped one stays.
  stored.Settings.PressureLeft = 0.375f;
  EXPECT_TRUE(documents.SaveTabletSettings(0x6A1D, 0x0003, stored.Settings, 0, *stored.Profiles));
  EXPECT_EQ(ReadFileBytes(ShippedUserFile()), ShippedFile(L"config_user.xml"));
  EXPECT_FALSE(FileExists(UserFile() + L".tmp"));
  // A new object knows only what reached the disk, so the value cannot come from the memory of the
  // first one.
  SettingsDocuments reloaded(m_Environment);
  reloaded.LoadUserConfig();
  StoredTabletSettings again = Defaults();
  ASSERT_EQ(reloaded.LoadTabletSettings(0x6A1D, 0x0003, again), TabletSettingsLoad::Loaded);
  EXPECT_EQ(again.Settings.PressureLeft, 0.375f);
}

TEST_F(SettingsStoreTest, AnExistingUserFileIsNotReplaced) {
  WriteUserFile("<Config><QZ_6A1D_0001><MouseRate>9</MouseRate></QZ_6A1D_0001></Config>");
  SettingsDocuments documents(m_Environment);
  documents.LoadUserConfig();
  StoredTabletSettings stored = Defaults();
  ASSERT_EQ(documents.LoadTabletSettings(0x6A1D, 0x0001, stored), TabletSettingsLoad::Loaded);
  EXPECT_EQ(stored.Settings.MouseRate, 9);
  // The factory settings were not loaded in this test, so a model absent from the user file has
  // nothing to fall back on.
  EXPECT_EQ(documents.LoadTabletSettings(0x6A1D, 0x0002, stored), TabletSettingsLoad::NothingStored);
}

// A user file older than the tablet: the model starts from its factory
// settings (a work area, profile 0's keys), which its first save stores.
TEST_F(SettingsStoreTest, AModelTheUserFileLacksStartsFromItsFactorySettings) {
  WriteUserFile("<Config><QZ_6A1D_0001><MouseRate>9</MouseRate></QZ_6A1D_0001></Config>");
  SettingsDocuments documents(m_Environment);
  documents.LoadUserConfig();
  // This call makes the difference to the test above: with the default document loaded, a model
  // missing from the user file yields Loaded instead of NothingStored.
  documents.LoadDefaultConfig();
  StoredTabletSettings stored = Defaults();
  ASSERT_EQ(documents.LoadTabletSettings(0x6A1D, 0x0008, stored), TabletSettingsLoad::Loaded);
  EXPECT_EQ(stored.Settings.WorkRight, 100000u);
  EXPECT_EQ(stored.Settings.WorkBottom, 60000u);
  EXPECT_EQ(stored.Settings.MouseRate, 4);
  ASSERT_TRUE(stored.Profiles.has_value());
  ASSERT_EQ(stored.Profiles->size(), 1u);
  EXPECT_FALSE((*stored.Profiles)[0].Lists[static_cast<size_t>(KeyCategory::Hotkey)].empty());

  // The file written above has no element for this model, so the save must add one and not merely
  // update it.
  EXPECT_TRUE(documents.SaveTabletSettings(0x6A1D, 0x0008, stored.Settings, 0, *stored.Profiles));
  EXPECT_NE(ReadFileBytes(UserFile()).find("<QZ_6A1D_0008>"), std::string::npos);
  // The user's own settings of a model it knows still win.
  StoredTabletSettings known = Defaults();
  ASSERT_EQ(documents.LoadTabletSettings(0x6A1D, 0x0001, known), TabletSettingsLoad::Loaded);
  EXPECT_EQ(known.Settings.MouseRate, 9);
  // A model neither file knows keeps what it has.
  StoredTabletSettings unknown = Defaults();
  // Even with both documents loaded the result is NothingStored, and the caller's 0.125 stays.
  EXPECT_EQ(documents.LoadTabletSettings(0x6A1D, 0x7777, unknown), TabletSettingsLoad::NothingStored);
  EXPECT_EQ(unknown.Settings.PressureLeft, 0.125f);
}

// With major version 5 the shipped file itself is the user file, so nothing is copied and a save
// changes the shipped file, which the first test requires to stay as it is on other versions.
TEST_F(SettingsStoreTest, VersionFiveKeepsTheUserFileInTheShippedFolder) {
  m_Environment.Major = 5;
  SettingsDocuments documents(m_Environment);
  documents.LoadUserConfig();
  EXPECT_TRUE(documents.Paths().UserFolderIsShipped);
  EXPECT_EQ(documents.Paths().UserFile, ShippedUserFile());
  // The application data folder must not even be asked for.
  EXPECT_EQ(m_Environment.AppDataLookups, 0);
  EXPECT_FALSE(FileExists(UserFile()));
  StoredTabletSettings stored = Defaults();
  ASSERT_EQ(documents.LoadTabletSettings(0x6A1D, 0x0001, stored), TabletSettingsLoad::Loaded);
  stored.Settings.MouseRate = 2;
  EXPECT_TRUE(documents.SaveTabletSettings(0x6A1D, 0x0001, stored.Settings, 0, *stored.Profiles));
  EXPECT_NE(ReadFileBytes(ShippedUserFile()).find("<MouseRate>2</MouseRate>"), std::string::npos);
}

// An empty application data path leaves no user file path. Loading then keeps the caller's values
// and both kinds of save report false.
TEST_F(SettingsStoreTest, WithoutAUserFolderNothingIsLoadedOrSaved) {
  m_Environment.AppData.clear();
  SettingsDocuments documents(m_Environment);
  documents.LoadUserConfig();
  EXPECT_TRUE(documents.Paths().UserFile.empty());
  StoredTabletSettings stored = Defaults();
  EXPECT_EQ(documents.LoadTabletSettings(0x6A1D, 0x0001, stored), TabletSettingsLoad::NothingStored);
  EXPECT_EQ(stored.Settings.PressureLeft, 0.125f);
  EXPECT_FALSE(documents.SaveTabletSettings(0x6A1D, 0x0001, stored.Settings, 0, {}));
  EXPECT_FALSE(documents.SaveUserConfig());
}

TEST_F(SettingsStoreTest, ADamagedUserFileIsKeptAsideAndTheShippedOneTakesItsPlace) {
  const std::string damaged = "<Config><QZ_6A1D_0001><MouseRate>9</MouseRate>";  // cut off
  WriteUserFile(damaged);
  SettingsDocuments documents(m_Environment);
  documents.LoadUserConfig();
  // The damaged bytes are moved aside unchanged before the shipped file takes the name, so the
  // user's text is not lost.
  EXPECT_EQ(ReadFileBytes(UserFile() + L".bad"), damaged);
  EXPECT_EQ(ReadFileBytes(UserFile()), ShippedFile(L"config_user.xml"));
  StoredTabletSettings stored = Defaults();
  ASSERT_EQ(documents.LoadTabletSettings(0x6A1D, 0x0001, stored), TabletSettingsLoad::Loaded);
  EXPECT_TRUE(documents.SaveTabletSettings(0x6A1D, 0x0001, stored.Settings, 0, *stored.Profiles));
  // A later save writes the user file only and must leave the copy set aside alone.
  EXPECT_EQ(ReadFileBytes(UserFile() + L".bad"), damaged);
}

// When the file can be neither parsed nor moved aside, saving is refused from then on, because it
// would destroy the only copy of the user's settings.
TEST_F(SettingsStoreTest, AUserFileThatCannotBeReadIsNeverWrittenOver) {
  const std::string damaged = "<Config><unclosed>";
  WriteUserFile(damaged);
  // Held open by someone else: it can be neither loaded nor moved aside.
  HANDLE held = CreateFileW(UserFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  SettingsDocuments documents(m_Environment);
  documents.LoadUserConfig();
  // The lock ends before the saves, so their refusal has to come from the failed load and not from
  // a file still in use.
  CloseHandle(held);
  StoredTabletSettings stored = Defaults();
  EXPECT_EQ(documents.LoadTabletSettings(0x6A1D, 0x0001, stored), TabletSettingsLoad::NothingStored);
  EXPECT_FALSE(documents.SaveTabletSettings(0x6A1D, 0x0001, stored.Settings, 0, {}));
  EXPECT_FALSE(documents.SaveUserConfig());
  EXPECT_EQ(ReadFileBytes(UserFile()), damaged);
}

// A missing file differs from an unreadable one: there is nothing to lose, so a save may create
// it.
TEST_F(SettingsStoreTest, AMissingUserFileIsStartedAfreshOnSave) {
  // No shipped user file to copy either.
  DeleteFileW(ShippedUserFile().c_str());
  SettingsDocuments documents(m_Environment);
  documents.LoadUserConfig();
  StoredTabletSettings stored = Defaults();
  EXPECT_EQ(documents.LoadTabletSettings(0x6A1D, 0x0001, stored), TabletSettingsLoad::NothingStored);
  EXPECT_TRUE(documents.SaveTabletSettings(0x6A1D, 0x0001, stored.Settings, 0, {}));
  SettingsDocuments reloaded(m_Environment);
  reloaded.LoadUserConfig();
  // Built without Defaults, so the 0.125 checked below is not put there by the test itself.
  StoredTabletSettings again;
  ASSERT_EQ(reloaded.LoadTabletSettings(0x6A1D, 0x0001, again), TabletSettingsLoad::Loaded);
  EXPECT_EQ(again.Settings.PressureLeft, 0.125f);
}

TEST_F(SettingsStoreTest, NoWriteHappensWhenItCannotBeDoneAsTheDesktopUser) {
  SettingsDocuments documents(m_Environment);
  documents.LoadUserConfig();
  // Taken after the first-run copy, which was still allowed; both refused saves must leave exactly
  // these bytes.
  std::string before = ReadFileBytes(UserFile());
  m_Environment.WritesAllowed = false;
  StoredTabletSettings stored = Defaults();
  EXPECT_FALSE(documents.SaveTabletSettings(0x6A1D, 0x0001, stored.Settings, 0, {}));
  EXPECT_FALSE(documents.SaveUserConfig());
  EXPECT_EQ(ReadFileBytes(UserFile()), before);
  // Nor is a first-run copy made.
  DeleteFileW(UserFile().c_str());
  SettingsDocuments other(m_Environment);
  other.LoadUserConfig();
  EXPECT_FALSE(FileExists(UserFile()));
}

// Here the lock is taken after a successful load, so only the write fails. The save returns false,
// and the file keeps its content.
TEST_F(SettingsStoreTest, SaveFailuresAreReportedNotRaised) {
  SettingsDocuments documents(m_Environment);
  documents.LoadUserConfig();
  StoredTabletSettings stored = Defaults();
  HANDLE held = CreateFileW(UserFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(documents.SaveTabletSettings(0x6A1D, 0x0001, stored.Settings, 0, {}));
  CloseHandle(held);
  EXPECT_EQ(ReadFileBytes(UserFile()), ShippedFile(L"config_user.xml"));
  // A failed save does not block later ones: once the handle is closed, the same object can write
  // again.
  EXPECT_TRUE(documents.SaveTabletSettings(0x6A1D, 0x0001, stored.Settings, 0, {}));
}

TEST(SystemSettingsEnvironment, KnowsTheProgramAndRefusesAdministratorWritesWithoutTheUser) {
  // The argument true stands for a service with administrator rights, false further down for one
  // without.
  SystemSettingsEnvironment environment(true);
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  // The expected folder is the path of the running program up to, but without, its last backslash.
  EXPECT_EQ(environment.ProgramFolder(), folder.substr(0, folder.find_last_of(L'\\')));
  EXPECT_NE(environment.MajorVersion(), 5u);
  // An administrator service writes nothing into the user's folder before
  // the desktop user's token is known; a service without the rights writes
  // as itself.
  EXPECT_FALSE(environment.BeginUserWrite());
  SystemSettingsEnvironment plain(false);
  EXPECT_TRUE(plain.BeginUserWrite());
  // Only a begin that returned true is paired with an end; the refused one above has none.
  plain.EndUserWrite();
}

}  // namespace
}  // namespace corv
