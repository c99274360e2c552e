// The settings files through the whole scripted service: a tablet that starts
// and is unplugged is written into the user's file, in the folder the service
// resolves at start-up.
#include <gtest/gtest.h>

#include <windows.h>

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

}  // namespace
}  // namespace corv
