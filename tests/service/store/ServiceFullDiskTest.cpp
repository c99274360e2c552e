// The whole scripted service with the user's folder on the runner's small
// volume, filled by the test: saves over the settings link, a crash, starts
// and ends on a full disk, and a first start without room. The file keeps
// the settings last written whole, and the service keeps serving the pen.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <memory>
#include <string>

#include "settings/link/SettingsLinkClient.h"
#include "shared/win/XmlFile.h"
#include "tests/support/ScriptedService.h"
#include "tests/support/SmallVolume.h"
#include "tests/support/WaitUntil.h"
#include "tests/xml/TempFolder.h"

namespace corv {
namespace {

using corv::testing::ScriptedService;
using test::FileExists;
using test::ReadFileBytes;
using test::SmallVolume;
using test::WaitUntil;

constexpr uint64_t kSomeRoom = 16 * 1024;


class ServiceFullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(SmallVolume::Root().empty()) << "run by tests/run-tests.sh, which mounts the small volume";
    SmallVolume::Clear();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", SmallVolume::Root().c_str());
  }
  void TearDown() override {
    m_Client.Close();
    m_Service.reset();
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr);
    SmallVolume::Clear();
    CoUninitialize();
  }

  std::wstring UserFile() const { return SmallVolume::Root() + L"\\Ostvale\\config_user.xml"; }
  bool FileHoldsCurve(float left) const {
    char text[64];
    snprintf(text, sizeof text, "<PressureLeft>%f</PressureLeft>", left);
    return ReadFileBytes(UserFile()).find(text) != std::string::npos;
  }
  void ExpectFileAsSaved(const std::string& saved) const {
    const std::string now = ReadFileBytes(UserFile());
    EXPECT_TRUE(now == saved) << "the user file holds " << now.size() << " bytes, not the " << saved.size()
                              << " last saved";
  }
  void Fill(uint64_t leaveBytes) { ASSERT_EQ(SmallVolume::Fill(leaveBytes), leaveBytes); }

  // The service with an hid2 tablet present at start-up (whose start saves
  // the user file), and the settings link to it.
  void StartService() {
    m_Service = std::make_unique<ScriptedService>();
    ASSERT_TRUE(m_Service->Start({"--plug", "t1 family=hid2"}));
    m_Client.LaunchService = [] { ADD_FAILURE() << "the service runs already"; };
    ASSERT_TRUE(m_Client.OpenSettingsPipe());
    m_Tablet = m_Client.SendGetTabletHandle(0);
    ASSERT_NE(m_Tablet, 0u);
  }
  void QuitService() {
    m_Client.Close();
    EXPECT_TRUE(m_Service->Quit());
    m_Service.reset();
  }
  void CrashService() {
    m_Client.Close();
    ASSERT_TRUE(TerminateProcess(m_Service->Process(), 1));
    EXPECT_NE(m_Service->WaitForExit(10000), STILL_ACTIVE);
    m_Service.reset();
  }

  // What Lantrel sends when the curve's handle is let go: the curve, then a
  // save. Requests are served in turn, so once the count is answered the
  // save is done.
  void SaveCurve(float left) {
    const wire::PenInfoRecord pen{m_Tablet, left, 0.5f, 0.5f, 1.0f};
    ASSERT_TRUE(m_Client.SendSetUserSettingPenInfo(pen));
    Save();
  }
  void Save() {
    ASSERT_TRUE(m_Client.SendSaveUserSetting(m_Tablet));
    ASSERT_EQ(m_Client.SendGetTabletCount(), 1u);
  }
  float Curve() {
    wire::PenInfoRecord pen{m_Tablet, 0, 0, 0, 0};
    EXPECT_TRUE(m_Client.SendGetUserSettingPenInfo(pen));
    return pen.PressureLeft;
  }

  // A pen report played to the tablet is processed.
  void ExpectServesThePen() {
    const auto done = [this] {
      const auto listed = m_Service->List();
      return listed.empty() ? 0u : listed[0].Number("done");
    };
    const uint32_t before = done();
    ASSERT_TRUE(m_Service->Play("t1", {0x02, 0xA0, 0x00, 0x40, 0x00, 0x30, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(WaitUntil([&] { return done() > before; }, 10000, 20));
  }

  // The user file as the next start finds it: well-formed, with no
  // temporary or damaged copy beside it.
  void ExpectWholeFile() {
    XmlFile file(UserFile().c_str());
    EXPECT_EQ(file.Load(), 0);
    EXPECT_FALSE(FileExists(UserFile() + L".tmp"));
    EXPECT_FALSE(FileExists(UserFile() + L".bad"));
  }

  std::unique_ptr<ScriptedService> m_Service;
  CSettingsLinkClient m_Client;
  uint64_t m_Tablet = 0;
};

TEST_F(ServiceFullDiskTest, TheSettingsLastWrittenOutliveFullDiskSavesACrashAndAStartAndEndOnAFullDisk) {
  StartService();
  SaveCurve(0.25f);
  const std::string saved = ReadFileBytes(UserFile());
  ASSERT_TRUE(FileHoldsCurve(0.25f));

  // Part of the file fits, then none of it: each save fails and keeps it.
  for (uint64_t left : {kSomeRoom, uint64_t{0}}) {
    SCOPED_TRACE(std::to_string(left) + " bytes free");
    Fill(left);
    SaveCurve(0.5f);
    ExpectFileAsSaved(saved);
    ExpectWholeFile();
  }
  ExpectServesThePen();
  CrashService();

  // A start on the full disk (the tablet's start saves) and the normal end
  // (the final save) keep the file as it was.
  StartService();
  EXPECT_EQ(Curve(), 0.25f);
  ExpectServesThePen();
  QuitService();
  ExpectFileAsSaved(saved);
  ExpectWholeFile();

  // With room again the next save lands, and the end keeps it.
  SmallVolume::MakeRoom();
  StartService();
  EXPECT_EQ(Curve(), 0.25f);
  SaveCurve(0.75f);
  EXPECT_TRUE(FileHoldsCurve(0.75f));
  QuitService();
  EXPECT_TRUE(FileHoldsCurve(0.75f));
  ExpectWholeFile();
}

TEST_F(ServiceFullDiskTest, AFirstStartWithoutRoomLeavesNoPartialFileAndASaveWithRoomWritesTheUsersSettings) {
  Fill(0);
  StartService();
  EXPECT_FALSE(FileExists(UserFile()));
  EXPECT_FALSE(FileExists(UserFile() + L".tmp"));
  EXPECT_FALSE(FileExists(UserFile() + L".bad"));
  SaveCurve(0.25f);
  EXPECT_FALSE(FileExists(UserFile()));
  ExpectServesThePen();

  SmallVolume::MakeRoom();
  Save();
  EXPECT_TRUE(FileHoldsCurve(0.25f));
  QuitService();
  ExpectWholeFile();
  // The next start takes the curve from it.
  StartService();
  EXPECT_EQ(Curve(), 0.25f);
  QuitService();
}

}  // namespace
}  // namespace corv
