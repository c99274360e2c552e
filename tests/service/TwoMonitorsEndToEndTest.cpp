// Two monitors of one model (every monitor under Wine has the same id): the
// scripted service maps a tablet onto the one that was chosen, by the settings
// link, by the monitor-switch key and for a pen display, and stores that
// monitor's rectangle. Runs on the two-monitor X server: 1920x1080 at 0, 0
// and 1280x1024 at 1920, 0.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "settings/link/SettingsLinkClient.h"
#include "shared/core/KeyFunction.h"
#include "tests/service/link/LinkMessages.h"
#include "tests/support/ScreenTables.h"
#include "tests/support/ScriptedService.h"
#include "tests/support/WaitUntil.h"
#include "tests/xml/TempFolder.h"

namespace corv::test {
namespace {

using corv::testing::ScriptedService;
using corv::testing::ScriptedTablet;

constexpr DesktopRect kMonitor1{0, 0, 1920, 1080};
constexpr DesktopRect kMonitor2{1920, 0, 3200, 1024};

constexpr uint16_t kTabletProduct = 0x0001;   // a hid2 tablet
constexpr uint16_t kDisplayProduct = 0x1003;  // a hid2 pen display
constexpr uint8_t kHover = 0xA0;
constexpr uint8_t kOut = 0xC0;

std::string RectText(const DesktopRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}

std::string RectText(const wire::ScreenMapRecord& r) {
  return RectText(DesktopRect{r.left, r.top, r.right, r.bottom});
}

std::string Record(const char* element, int code) {
  return std::string("<") + element + "><ButtonFunction>" + std::to_string(code) +
         "</ButtonFunction><AppPath></AppPath><KeyStroke></KeyStroke></" + element + ">";
}

// One model's settings: mapped onto `screenId` with the rectangle, the whole
// tablet (the hid2 family's extents), absolute; express key 0 switches
// monitors.
std::string DeviceElement(uint16_t productId, uint32_t screenId, uint32_t monitorNumber, const DesktopRect& map) {
  char name[16];
  snprintf(name, sizeof name, "QZ_6A1D_%04X", productId);
  return std::string("<") + name + "><WindowsInk>0</WindowsInk><ScreenId>" + std::to_string(screenId) +
         "</ScreenId><TabletMonitorNumber>" + std::to_string(monitorNumber) +
         "</TabletMonitorNumber><WorkOrientation>0</WorkOrientation><TabletWorkMode>1</TabletWorkMode>"
         "<MouseRate>4</MouseRate><AntiAliasing>0</AntiAliasing>"
         "<PenInfo><PressureLeft>0</PressureLeft><PressureMiddleX>0.5</PressureMiddleX>"
         "<PressureMiddleY>0.5</PressureMiddleY><PressureRight>1</PressureRight></PenInfo>"
         "<ScreenMap><left>" + std::to_string(map.Left) + "</left><top>" + std::to_string(map.Top) +
         "</top><right>" + std::to_string(map.Right) + "</right><bottom>" + std::to_string(map.Bottom) +
         "</bottom></ScreenMap><WorkArea><left>0</left><top>0</top><right>32767</right><bottom>20000</bottom></WorkArea>"
         "<AppList><CurrentUseCount>1</CurrentUseCount><AppID0><ApplicationName></ApplicationName>"
         "<ApplicationPath></ApplicationPath></AppID0></AppList>"
         "<AppID0><PenButtonData>" + Record("PData00", 99) + Record("PData01", 99) + Record("PData02", 99) +
         "</PenButtonData><HotkeyData>" + Record("KData00", FUNC_DISPLAY_SWITCH) + Record("KData01", 99) +
         "</HotkeyData><SoftkeyData></SoftkeyData><DialData></DialData><TouchData></TouchData></AppID0></" + name +
         ">";
}

std::vector<uint8_t> PenReport(uint8_t status, uint32_t x, uint32_t y) {
  return {0x02, status, static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(y),
          static_cast<uint8_t>(y >> 8), 0, 0, 0, 0, 0, 0};
}

class TwoMonitorsEndToEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const MonitorTables tables = ScreenTables();
    s_Layout = tables.MonitorCount == 2 && tables.Second.Records[1].Rect == kMonitor1 &&
               tables.Second.Records[2].Rect == kMonitor2 &&
               tables.First.Records[1].MonitorId == tables.First.Records[2].MonitorId;
    s_Id = tables.First.Records[1].MonitorId;
    s_AppData = std::make_unique<TempFolder>();
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", s_AppData->Path().c_str());
    CreateDirectoryW(s_AppData->File(L"Ostvale").c_str(), nullptr);
    // The tablet starts on monitor 1; the pen display on monitor 2, its own.
    WriteFileBytes(s_AppData->File(L"Ostvale\\config_user.xml"),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>" +
                       DeviceElement(kTabletProduct, s_Id, 0, kMonitor1) +
                       DeviceElement(kDisplayProduct, s_Id, s_Id, kMonitor2) + "</Config>\n");
    s_Service = std::make_unique<ScriptedService>();
    s_Started = s_Service->Start();
    ScriptedTablet tablet = ScriptedTablet::Family("tablet", "hid2");
    tablet.Description.ProductId = kTabletProduct;
    ScriptedTablet display = ScriptedTablet::Family("display", "hid2");
    display.Description.ProductId = kDisplayProduct;
    s_Started = s_Started && s_Service->Plug(tablet) && s_Service->Plug(display);
  }
  static void TearDownTestSuite() {
    s_Service.reset();  // quits the service
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr);
    s_AppData.reset();
  }

  void SetUp() override {
    ASSERT_TRUE(s_Layout) << "needs two monitors of one model: 0,0,1920,1080 and 1920,0,3200,1024";
    ASSERT_TRUE(s_Started);
    m_Client.LaunchService = [] { ADD_FAILURE() << "the service runs already"; };
    ASSERT_TRUE(m_Client.OpenSettingsPipe());
    for (uint64_t i = 0; i < 2; ++i) {
      const uint64_t handle = m_Client.SendGetTabletHandle(i);
      wire::TabletInfo info{};
      info.TabletHandle = handle;
      ASSERT_TRUE(m_Client.SendGetTabletInfo(info));
      wire::TabletCoreInfo core{};
      core.TabletHandle = handle;
      ASSERT_TRUE(m_Client.SendGetTabletCoreInfo(core));
      const bool display = info.ProductId == kDisplayProduct;
      (display ? m_Display : m_Tablet) = {display ? "display" : "tablet", handle, core.MaxX, core.MaxY};
    }
    ASSERT_NE(m_Tablet.Handle, 0u);
    ASSERT_NE(m_Display.Handle, 0u);
  }
  void TearDown() override { m_Client.Close(); }

  struct Tablet {
    std::string Name;
    uint64_t Handle = 0;
    uint32_t MaxX = 0, MaxY = 0;
  };

  uint64_t Processed(const Tablet& t) {
    for (const corv::testing::ListedTablet& listed : s_Service->List()) {
      if (listed.Handle == t.Handle) return listed.Number("done");
    }
    return 0;
  }
  // Plays the reports and waits until the service has processed them all.
  void PlayAndWait(const Tablet& t, const std::vector<std::vector<uint8_t>>& reports) {
    const uint64_t target = Processed(t) + reports.size();
    for (const auto& report : reports) ASSERT_TRUE(s_Service->Play(t.Name, report));
    ASSERT_TRUE(WaitUntil([&] { return Processed(t) >= target; }, 10000));
  }

  // Hovers the pen at the tablet point and checks that the cursor lands on
  // the pixel.
  void ExpectPenAt(const Tablet& t, uint32_t x, uint32_t y, POINT expected, const std::string& step) {
    // Away from where the pen goes, so that a pen that does not move the
    // cursor is seen.
    ASSERT_TRUE(PlaceCursor({expected.x < 1600 ? 1700 : 1000, 500}));
    PlayAndWait(t, {PenReport(kHover, x, y), PenReport(kHover, x, y)});
    const POINT at = WaitForCursor(expected);
    EXPECT_EQ(at.x, expected.x) << step;
    EXPECT_EQ(at.y, expected.y) << step;
    PlayAndWait(t, {PenReport(kOut, x, y)});
  }
  // The tablet's corners land on the monitor's first and last pixels.
  void ExpectCornersOn(const Tablet& t, const DesktopRect& monitor, const std::string& step) {
    ExpectPenAt(t, 0, 0, {monitor.Left, monitor.Top}, step + ", top left");
    ExpectPenAt(t, t.MaxX, t.MaxY, {monitor.Right - 1, monitor.Bottom - 1}, step + ", bottom right");
  }

  wire::ScreenMapRecord ScreenMap(const Tablet& t) {
    wire::ScreenMapRecord record{};
    record.TabletHandle = t.Handle;
    EXPECT_TRUE(m_Client.SendGetUserSettingScreenMapInfo(record));
    return record;
  }
  void MapOnto(const Tablet& t, const DesktopRect& monitor) {
    wire::ScreenMapRecord record = ScreenMap(t);
    record.TabletHandle = t.Handle;
    record.ScreenId = s_Id;
    record.left = monitor.Left;
    record.top = monitor.Top;
    record.right = monitor.Right;
    record.bottom = monitor.Bottom;
    ASSERT_TRUE(m_Client.SendSetUserSettingScreenMapInfo(record));
  }
  // The tablet's ScreenMap element in the saved user file.
  std::string SavedScreenMap(uint16_t productId) {
    char name[16];
    snprintf(name, sizeof name, "QZ_6A1D_%04X", productId);
    const std::string file = ReadFileBytes(s_AppData->File(L"Ostvale\\config_user.xml"));
    const size_t device = file.find(std::string("<") + name + ">");
    const size_t begin = file.find("<ScreenMap>", device);
    const size_t end = file.find("</ScreenMap>", begin);
    return device == std::string::npos || end == std::string::npos ? "" : file.substr(begin, end - begin);
  }
  static std::string ScreenMapLeaves(const DesktopRect& r) {
    return "<ScreenMap><left>" + std::to_string(r.Left) + "</left><top>" + std::to_string(r.Top) + "</top><right>" +
           std::to_string(r.Right) + "</right><bottom>" + std::to_string(r.Bottom) + "</bottom>";
  }
  void ExpectStored(const Tablet& t, uint16_t productId, const DesktopRect& monitor, const std::string& step) {
    const wire::ScreenMapRecord now = ScreenMap(t);
    EXPECT_EQ(+now.ScreenId, s_Id) << step;
    EXPECT_EQ(RectText(now), RectText(monitor)) << step;
    ASSERT_TRUE(m_Client.SendSaveUserSetting(t.Handle));
    // The save has no reply: the file is replaced a moment later.
    WaitUntil([&] { return SavedScreenMap(productId) == ScreenMapLeaves(monitor); }, 10000, 50);
    EXPECT_EQ(SavedScreenMap(productId), ScreenMapLeaves(monitor)) << step;
  }

  // Presses and releases express key 0, the monitor switch, and waits until
  // the service has taken both.
  void PressSwitchKey() {
    PlayAndWait(m_Tablet, {{0x02, 0x80, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0x02, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
  }

  static inline bool s_Layout = false;
  static inline uint32_t s_Id = 0;
  static inline std::unique_ptr<TempFolder> s_AppData;
  static inline std::unique_ptr<ScriptedService> s_Service;
  static inline bool s_Started = false;
  CSettingsLinkClient m_Client;
  Tablet m_Tablet;
  Tablet m_Display;
};

TEST_F(TwoMonitorsEndToEndTest, SettingsLinkMapsOntoTheMonitorOfTheRectangle) {
  MapOnto(m_Tablet, kMonitor2);
  ExpectStored(m_Tablet, kTabletProduct, kMonitor2, "mapped onto monitor 2");
  ExpectCornersOn(m_Tablet, kMonitor2, "mapped onto monitor 2");

  MapOnto(m_Tablet, kMonitor1);
  ExpectStored(m_Tablet, kTabletProduct, kMonitor1, "mapped back onto monitor 1");
  ExpectCornersOn(m_Tablet, kMonitor1, "mapped back onto monitor 1");
}

TEST_F(TwoMonitorsEndToEndTest, MonitorSwitchMovesThePenToTheOtherMonitorAndBack) {
  MapOnto(m_Tablet, kMonitor1);
  ExpectCornersOn(m_Tablet, kMonitor1, "start");
  const struct {
    POINT Cursor;
    DesktopRect Target;
    const char* Step;
  } steps[] = {{{960, 540}, kMonitor2, "switched from monitor 1"}, {{2560, 512}, kMonitor1, "switched from monitor 2"}};
  for (const auto& s : steps) {
    ASSERT_TRUE(PlaceCursor(s.Cursor));
    PressSwitchKey();
    // The window thread takes the switch after the key's report.
    WaitUntil([&] { return RectText(ScreenMap(m_Tablet)) == RectText(s.Target); }, 10000);
    ExpectStored(m_Tablet, kTabletProduct, s.Target, s.Step);
    ExpectCornersOn(m_Tablet, s.Target, s.Step);
  }
}

TEST_F(TwoMonitorsEndToEndTest, PenDisplayOnTheSecondMonitorOfItsModel) {
  const wire::ScreenMapRecord now = ScreenMap(m_Display);
  EXPECT_EQ(+now.TabletMonitorNumber, s_Id);
  // Its monitor name is the second monitor's (its calibration follows it).
  const MonitorTables tables = ScreenTables();
  EXPECT_EQ(GetText(now, offsetof(wire::ScreenMapRecord, MonitorName), wire::kMonitorNameUnits),
            std::u16string(tables.Second.Records[2].Name));
  ExpectStored(m_Display, kDisplayProduct, kMonitor2, "pen display");
  ExpectCornersOn(m_Display, kMonitor2, "pen display");
}

}  // namespace
}  // namespace corv::test
