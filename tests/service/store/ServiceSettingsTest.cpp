// The settings files through the whole scripted service: a tablet that starts
// and is unplugged is written into the user's file, in the folder the service
// resolves at start-up; texts from the settings link are saved into a file
// that the next start can read.
#include <gtest/gtest.h>

#include <windows.h>

#include "settings/link/SettingsLinkClient.h"
#include "tests/service/link/LinkBlocks.h"
#include "tests/service/link/LinkMessages.h"
#include "tests/support/ScriptedService.h"
#include "tests/support/WaitUntil.h"
#include "tests/xml/TempFolder.h"

namespace corv {
namespace {

using corv::testing::ScriptedService;
using corv::testing::ScriptedTablet;
using test::FileExists;
using test::ReadFileBytes;
using test::TempFolder;
using test::WaitUntil;
using test::WriteFileBytes;

class ServiceSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", m_AppData.Path().c_str());
    CreateDirectoryW(m_AppData.File(L"Ostvale").c_str(), nullptr);
  }
  void TearDown() override { SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr); }
  std::wstring UserFile() const { return m_AppData.File(L"Ostvale\\config_user.xml"); }

  TempFolder m_AppData;
};

TEST_F(ServiceSettingsTest, AnUnpluggedTabletIsSavedIntoTheUsersFile) {
  ASSERT_TRUE(WriteFileBytes(UserFile(), "<Config><Other>kept</Other></Config>"));
  ScriptedService service;
  ASSERT_TRUE(service.Start());
  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
  ASSERT_EQ(service.List().size(), 1u);
  ASSERT_TRUE(service.Unplug("t1"));
  std::string saved;
  WaitUntil([&] { return (saved = ReadFileBytes(UserFile())).find("QZ_6A1D_0003") != std::string::npos; }, 5000, 50);
  EXPECT_NE(saved.find("<QZ_6A1D_0003>"), std::string::npos);
  EXPECT_NE(saved.find("<MouseRate>4</MouseRate>"), std::string::npos);
  EXPECT_NE(saved.find("<Other>kept</Other>"), std::string::npos);
  EXPECT_TRUE(service.Quit());
}

TEST_F(ServiceSettingsTest, ADamagedUserFileIsKeptAsideAtStartUp) {
  const std::string damaged = "<Config><QZ_6A1D_0003>";
  ASSERT_TRUE(WriteFileBytes(UserFile(), damaged));
  ScriptedService service;
  ASSERT_TRUE(service.Start());
  EXPECT_TRUE(service.Quit());
  EXPECT_EQ(ReadFileBytes(UserFile() + L".bad"), damaged);
  EXPECT_NE(ReadFileBytes(UserFile()).find("<QZ_6A1D_0003>"), std::string::npos);  // the shipped settings
}

// U+FFFE and U+FFFF are no characters XML can hold, but they reach the
// service in a typed key stroke and in a program's file name (a legal one)
// that the function page's Add sends. They are left out of the file, which
// the next start loads whole.
TEST_F(ServiceSettingsTest, TextsThatXmlCannotHoldAreSavedWithoutTheseCharacters) {
  const std::u16string keyStroke = u"a\uFFFFb{CTRL}";
  const std::u16string program = u"Key\uFFFEWitness\uFFFF.exe";
  {
    ScriptedService service;
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
    CSettingsLinkClient link;
    link.LaunchService = [] { ADD_FAILURE() << "the service runs already"; };
    ASSERT_TRUE(link.OpenSettingsPipe());
    const uint64_t t1 = link.SendGetTabletHandle(0);
    ASSERT_NE(t1, 0u);
    ASSERT_TRUE(link.SendSetUserSettingAppList(
        test::MakeAppList(t1, {wire::ApplicationEntry{}, test::WireApp(program, u"C:\\Tools\\" + program)})));
    ASSERT_TRUE(link.SendSetUserSettingHotkeyData(test::MakeFunctionBlock(
        KeyCategory::Hotkey, t1, 1, std::vector{test::WireKey(FUNC_KEYSTROKE, keyStroke)})));
    ASSERT_TRUE(link.SendSaveUserSetting(t1));
    ASSERT_EQ(link.SendGetTabletCount(), 1u);  // served in turn: the save is done
    link.Close();
    EXPECT_TRUE(service.Quit());
  }
  EXPECT_FALSE(FileExists(UserFile() + L".bad"));

  ScriptedService service;
  ASSERT_TRUE(service.Start());
  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
  EXPECT_FALSE(FileExists(UserFile() + L".bad"));
  CSettingsLinkClient link;
  link.LaunchService = [] { ADD_FAILURE() << "the service runs already"; };
  ASSERT_TRUE(link.OpenSettingsPipe());
  const uint64_t t1 = link.SendGetTabletHandle(0);
  AppListBlock apps(t1);
  ASSERT_TRUE(link.SendGetUserSettingAppList(apps));
  ASSERT_EQ(apps.AppCount(), 2u);
  EXPECT_EQ(test::GetText(*apps.Entry(1), offsetof(wire::ApplicationEntry, Name), kAppNameUnits),
            u"KeyWitness.exe");
  EXPECT_EQ(test::GetText(*apps.Entry(1), offsetof(wire::ApplicationEntry, FullPath), kAppFullPathUnits),
            u"C:\\Tools\\KeyWitness.exe");
  FunctionArrayBlock keys = test::MakeFunctionBlock(KeyCategory::Hotkey, t1, 1);
  ASSERT_TRUE(link.SendGetUserSettingHotkeyData(keys));
  ASSERT_GE(keys.ElementCount(), 1u);
  EXPECT_EQ(test::GetText(*keys.KeyFunctionAt(0), offsetof(wire::KeyFunction, KeyStroke), kKeyStrokeUnits),
            u"ab{CTRL}");
  link.Close();
  EXPECT_TRUE(service.Quit());
}

}  // namespace
}  // namespace corv
