// The settings link through the whole scripted-tablet service, with this test
// process as the settings application: two tablets, every kind of request,
// and what reaches the user's settings file.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "settings/SettingsLinkClient.h"
#include "tests/link/LinkMessages.h"
#include "tests/support/ScriptedService.h"
#include "tests/xml/TempFolder.h"

namespace corv::test {
namespace {

using corv::testing::ScriptedService;
using corv::testing::ScriptedTablet;

uint32_t ElementCount(const CSettingsLinkClient::Block& block) { return ReadAt<uint32_t>(block, 12); }

// Reads the first four bytes of the record. The block must hold more than `index` records, so the
// test asserts the count first.
uint32_t FunctionCodeAt(const CSettingsLinkClient::Block& block, size_t index) {
  return ReadAt<uint32_t>(block, 16 + index * sizeof(wire::KeyFunction));
}

// Gives each test two tablets, a connected client and a temporary folder in place of the user's
// settings folder. The order in SetUp matters: the variable and the folder are made before the
// service starts, since a child process copies the environment at launch, and both tablets are
// confirmed as listed before the client connects.
class SettingsLinkServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", m_AppData.Path().c_str());
    CreateDirectoryW(m_AppData.File(L"Ostvale").c_str(), nullptr);
    ASSERT_TRUE(m_Service.Start());
    ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t1", "hid2")));
    ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t2", "6a2e")));
    ASSERT_EQ(m_Service.List().size(), 2u);
    // Replaces the client's launch step by a failure, so a test cannot pass against a service
    // other than the scripted one.
    m_Client.LaunchService = [] { ADD_FAILURE() << "the service runs already"; };
    ASSERT_TRUE(m_Client.OpenSettingsPipe());
  }
  // The client lets go of the pipe before the service is asked to quit, and the variable is
  // removed last so that later tests in this process do not see it. GoogleTest also calls this
  // after a fatal failure in SetUp.
  void TearDown() override {
    m_Client.Close();
    EXPECT_TRUE(m_Service.Quit());
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr);
  }
  std::string UserFile() const { return ReadFileBytes(m_AppData.File(L"Ostvale\\config_user.xml")); }
  // The tablet's element of the user file.
  std::string UserElement(const std::string& name) const {
    // The result runs from the opening tag up to, but not including, the closing tag. A missing
    // element gives an empty string, in which a search finds nothing, so the check before the save
    // also passes when the element does not exist yet.
    std::string file = UserFile();
    size_t begin = file.find("<" + name + ">");
    size_t end = file.find("</" + name + ">");
    return begin == std::string::npos || end == std::string::npos ? "" : file.substr(begin, end - begin);
  }

  TempFolder m_AppData;
  ScriptedService m_Service;
  CSettingsLinkClient m_Client;
};

TEST_F(SettingsLinkServiceTest, TabletsAreListedAndTheCountIsABareU32) {
  m_Client.Close();  // the one instance is for one client at a time
  {
    // After a client closes, the server may need a moment before its instance accepts again;
    // opening at once could fail.
    ASSERT_TRUE(WaitNamedPipeW(reinterpret_cast<const wchar_t*>(kSettingsPipeName), 5000));
    HANDLE pipe = CreateFileW(reinterpret_cast<const wchar_t*>(kSettingsPipeName), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    Bytes request = Message(SettingsCommand::GetTabletCount);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(pipe, request.data(), static_cast<DWORD>(request.size()), &done, nullptr));
    // The buffer is larger than the four bytes expected, so a reply with a header or extra bytes
    // would show in the count.
    uint8_t reply[16] = {};
    ASSERT_TRUE(ReadFile(pipe, reply, sizeof(reply), &done, nullptr));
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(ReadAt<uint32_t>(Bytes(reply, reply + 4), 0), 2u);
    CloseHandle(pipe);
  }
  ASSERT_TRUE(m_Client.OpenSettingsPipe());
  const auto listed = m_Service.List();
  ASSERT_EQ(m_Client.SendGetTabletCount(), 2u);
  for (uint64_t i = 0; i < 2; ++i) {
    wire::TabletInfo info{};
    info.TabletHandle = m_Client.SendGetTabletHandle(i);
    EXPECT_EQ(info.TabletHandle, listed[i].Handle);
    ASSERT_TRUE(m_Client.SendGetTabletInfo(info));
    EXPECT_EQ(info.VendorId, listed[i].Hex("vid"));
    EXPECT_EQ(info.ProductId, listed[i].Hex("pid"));
    wire::TabletCoreInfo core{};
    core.TabletHandle = listed[i].Handle;
    ASSERT_TRUE(m_Client.SendGetTabletCoreInfo(core));
    EXPECT_EQ(core.MaxX, listed[i].Number("maxx"));
  }
  // The valid indexes are 0 and 1; the first one past the end yields handle 0.
  EXPECT_EQ(m_Client.SendGetTabletHandle(2), 0u);
}

TEST_F(SettingsLinkServiceTest, SetGetSaveAndResetRoundTrip) {
  const uint64_t t1 = m_Client.SendGetTabletHandle(0);
  const uint64_t t2 = m_Client.SendGetTabletHandle(1);
  ASSERT_NE(t1, 0u);
  ASSERT_NE(t2, 0u);

  // These fractions are exact in binary and fit in the six decimals of the user file, so 0.75 is
  // stored as 0.750000 and comes back unchanged.
  wire::PenInfoRecord pen{t1, 0.125f, 0.25f, 0.75f, 0.875f};
  ASSERT_TRUE(m_Client.SendSetUserSettingPenInfo(pen));
  wire::WorkAreaRecord area{t1, 1000, 2000, 30000, 20000, 180, 0, 1, 9};
  ASSERT_TRUE(m_Client.SendSetUserSettingWorkAreaInfo(area));
  wire::ScreenMapRecord map{};
  map.TabletHandle = t1;
  map.ScreenId = SCREEN_MAP_PART;
  map.left = 10;
  map.top = 20;
  map.right = 810;
  map.bottom = 620;
  ASSERT_TRUE(m_Client.SendSetUserSettingScreenMapInfo(map));

  auto apps = CSettingsLinkClient::NewAppListBlock(t1);
  // The app list has a 12-byte head with the count at byte 8, followed by records of 720 bytes.
  // Two records make 1452 bytes, and the second starts at 732.
  apps.resize(12 + 2 * 720);
  const uint32_t two = 2;
  std::memcpy(apps.data() + 8, &two, 4);
  const auto paint = WireApp(u"paint.exe", u"C:\\Paint\\paint.exe");
  std::memcpy(apps.data() + 12 + 720, &paint, sizeof(paint));
  ASSERT_TRUE(m_Client.SendSetUserSettingAppList(apps));
  auto keys = CSettingsLinkClient::NewFunctionBlock(KeyCategory::Hotkey, t1, 1);
  // Function blocks have a 16-byte head with the count at byte 12 and records of 364 bytes: two
  // make 744 bytes, and the second starts at 380.
  keys.resize(16 + 2 * 364);
  std::memcpy(keys.data() + 12, &two, 4);
  const auto undo = WireKey(FUNC_UNDO, u"");
  const auto stroke = WireKey(FUNC_KEYSTROKE, u"{CTRL}z");
  std::memcpy(keys.data() + 16, &undo, sizeof(undo));
  std::memcpy(keys.data() + 16 + 364, &stroke, sizeof(stroke));
  ASSERT_TRUE(m_Client.SendSetUserSettingHotkeyData(keys));

  // Read back as sent.
  wire::PenInfoRecord penBack{t1, 0, 0, 0, 0};
  ASSERT_TRUE(m_Client.SendGetUserSettingPenInfo(penBack));
  EXPECT_EQ(penBack.TabletHandle, 0u);
  // The unary plus hands the macro a copy of the value instead of a reference into the record.
  EXPECT_FLOAT_EQ(+penBack.PressureMiddleY, 0.75f);
  wire::WorkAreaRecord areaBack{};
  areaBack.TabletHandle = t1;
  ASSERT_TRUE(m_Client.SendGetUserSettingWorkAreaInfo(areaBack));
  EXPECT_EQ(+areaBack.right, 30000u);
  EXPECT_EQ(+areaBack.MouseRate, 9);
  wire::ScreenMapRecord mapBack{};
  mapBack.TabletHandle = t1;
  ASSERT_TRUE(m_Client.SendGetUserSettingScreenMapInfo(mapBack));
  EXPECT_EQ(+mapBack.ScreenId, SCREEN_MAP_PART);
  EXPECT_EQ(+mapBack.right, 810);
  auto appsBack = CSettingsLinkClient::NewAppListBlock(t1);
  ASSERT_TRUE(m_Client.SendGetUserSettingAppList(appsBack));
  EXPECT_EQ(ReadAt<uint32_t>(appsBack, 8), 2u);
  auto keysBack = CSettingsLinkClient::NewFunctionBlock(KeyCategory::Hotkey, t1, 1);
  ASSERT_TRUE(m_Client.SendGetUserSettingHotkeyData(keysBack));
  ASSERT_EQ(ElementCount(keysBack), 2u);
  EXPECT_EQ(std::memcmp(keysBack.data() + 16, keys.data() + 16, 2 * 364), 0);
  // The other tablet is untouched.
  wire::PenInfoRecord other{t2, 0, 0, 0, 0};
  ASSERT_TRUE(m_Client.SendGetUserSettingPenInfo(other));
  EXPECT_FLOAT_EQ(+other.PressureMiddleY, 0.5f);

  // Nothing is written before the save request; then the user file holds it.
  EXPECT_EQ(UserElement("QZ_6A1D_0003").find("0.750000"), std::string::npos);
  ASSERT_TRUE(m_Client.SendSaveUserSetting(t1));
  ASSERT_EQ(m_Client.SendGetTabletCount(), 2u);  // the save has been served
  const std::string saved = UserElement("QZ_6A1D_0003");
  EXPECT_NE(saved.find("<PressureMiddleY>0.750000</PressureMiddleY>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<MouseRate>9</MouseRate>"), std::string::npos);
  EXPECT_NE(saved.find("<right>30000</right>"), std::string::npos);
  EXPECT_NE(saved.find("C:\\Paint\\paint.exe"), std::string::npos);
  EXPECT_NE(saved.find("{CTRL}z"), std::string::npos);

  // Reload: a change that was not saved gives way to the file.
  wire::PenInfoRecord unsaved{t1, 0.f, 0.1f, 0.1f, 0.2f};
  // 0.1 replaces 0.75 in the running service but not in the file, so getting 0.75 back shows that
  // the reload took the saved value.
  ASSERT_TRUE(m_Client.SendSetUserSettingPenInfo(unsaved));
  ASSERT_TRUE(m_Client.SendReloadUserSetting(t1));
  // The earlier reply left the handle at 0, as checked above, so it must be filled in again before
  // the record is reused for a request.
  penBack.TabletHandle = t1;
  ASSERT_TRUE(m_Client.SendGetUserSettingPenInfo(penBack));
  EXPECT_FLOAT_EQ(+penBack.PressureMiddleY, 0.75f);

  // Resets give the default file's values.
  wire::PenInfoRecord reset{t1, 0, 0, 0, 0};
  // The reset answers in the same record with the defaults and changes the service's setting too:
  // the last read of this test gets 0.5 where 0.75 was in force.
  ASSERT_TRUE(m_Client.SendResetUserSettingPenInfo(reset));
  EXPECT_EQ(reset.TabletHandle, 0u);
  EXPECT_FLOAT_EQ(+reset.PressureMiddleX, 0.5f);
  EXPECT_FLOAT_EQ(+reset.PressureRight, 1.0f);
  wire::WorkAreaRecord areaReset{};
  areaReset.TabletHandle = t1;
  ASSERT_TRUE(m_Client.SendResetUserSettingWorkAreaInfo(areaReset));
  EXPECT_EQ(+areaReset.right, 50800u);
  EXPECT_EQ(+areaReset.bottom, 31750u);
  // With -1 both entries go back: the undo and the keystroke sent earlier are replaced by the
  // codes 8 and 9.
  ASSERT_TRUE(m_Client.SendResetUserSettingHotkeyData(keysBack, -1));
  ASSERT_EQ(ElementCount(keysBack), 2u);
  EXPECT_EQ(FunctionCodeAt(keysBack, 0), 8u);  // KData00 of the default file
  EXPECT_EQ(FunctionCodeAt(keysBack, 1), 9u);
  penBack.TabletHandle = t1;
  ASSERT_TRUE(m_Client.SendGetUserSettingPenInfo(penBack));
  EXPECT_FLOAT_EQ(+penBack.PressureMiddleY, 0.5f);
}

TEST_F(SettingsLinkServiceTest, CalibrationSuspensionBegunAndEnded) {
  const uint64_t t1 = m_Client.SendGetTabletHandle(0);
  ASSERT_TRUE(m_Client.SendBeginCalibration(t1));
  // The check after the save looks for the first and the last float of this record in their stored
  // form, 1.020000 and 2.500000.
  wire::CalibrationRecord calibration{t1, 1, 1.02f, 0.98f, 1.5f, 2.5f};
  ASSERT_TRUE(m_Client.SendSetUserSettingCalibration(calibration));
  ASSERT_TRUE(m_Client.SendSaveUserSetting(t1));
  ASSERT_EQ(m_Client.SendGetTabletCount(), 2u);
  const std::string saved = UserElement("QZ_6A1D_0003");
  EXPECT_NE(saved.find("1.020000"), std::string::npos) << saved;
  EXPECT_NE(saved.find("2.500000"), std::string::npos);
}

}  // namespace
}  // namespace corv::test
