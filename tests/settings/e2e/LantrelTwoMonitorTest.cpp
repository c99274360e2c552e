// Lantrel with the scripted-tablet service on a desktop of two monitors of
// one model (one monitor id): the monitor chosen on the mapping page stays
// chosen and the pen follows it, and the page follows the service's monitor
// switch. Saves lantrel_two_monitors_display<n>.png beside the test.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "shared/core/KeyFunction.h"
#include "tests/settings/e2e/LantrelPages.h"
#include "tests/settings/e2e/LantrelProcess.h"
#include "tests/settings/e2e/WindowShot.h"
#include "tests/support/ScriptedService.h"
#include "tests/xml/TempFolder.h"

namespace corv {
namespace {

using testing::ChooserItems;
using testing::LantrelProcess;
using testing::MainWindow;
using testing::OpenMappingPage;
using testing::SavedFile;
using testing::SavedValue;
using testing::ScriptedService;
using testing::ScriptedTablet;
using testing::WaitUntil;
using testing::WindowShot;

constexpr int kScreenChoice = 1071, kThumbnail = 1064;
constexpr uint32_t kDisplay1 = 32801;

std::vector<RECT> MonitorsLeftToRight() {
  std::vector<RECT> monitors;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR, HDC, LPRECT r, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<RECT>*>(list)->push_back(*r);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  if (monitors.size() == 2 && monitors[1].left < monitors[0].left) std::swap(monitors[0], monitors[1]);
  return monitors;
}

bool IsRed(uint32_t rgb) { return ((rgb >> 16) & 0xFF) > 180 && ((rgb >> 8) & 0xFF) < 80 && (rgb & 0xFF) < 80; }

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class LantrelOnTwoMonitors : public ::testing::Test {
 protected:
  void SetUp() override {
    monitors = MonitorsLeftToRight();
    ASSERT_EQ(monitors.size(), 2u) << "needs a desktop of two monitors";
    desktop = {monitors[0].left, monitors[0].top, monitors[1].right, std::max(monitors[0].bottom, monitors[1].bottom)};
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", appData.Path().c_str());
    CreateDirectoryW(appData.File(L"Ostvale").c_str(), nullptr);
    ASSERT_TRUE(test::WriteFileBytes(appData.File(L"Ostvale\\config_user.xml"),
                                     testing::Hid2UserSettings(FUNC_DISPLAY_SWITCH)));
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
    const std::vector<testing::ListedTablet> listed = service.List();
    ASSERT_EQ(listed.size(), 1u);
    maxX = listed[0].Number("maxx");
    maxY = listed[0].Number("maxy");
    ASSERT_TRUE(lantrel.Start());
    ASSERT_TRUE(WaitUntil([] { return MainWindow() != nullptr; }, 20000));
    main = MainWindow();
    ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1; }, 10000));
    page = OpenMappingPage(main);
    ASSERT_NE(page, nullptr);
  }
  void TearDown() override { SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr); }

  // The monitor (0 or 1) whose share of the desktop thumbnail the page's red
  // frame outlines: its left edge is red and the other monitor's is not;
  // -1 for neither.
  int FramedMonitor() const {
    const WindowShot shot(page);
    const RECT t = shot.PlaceOf(GetDlgItem(page, kThumbnail));
    auto redLeftEdge = [&](const RECT& m) {
      const int x = t.left + (t.right - t.left) * (m.left - desktop.left) / (desktop.right - desktop.left);
      const int height = t.bottom - t.top;
      const int top = t.top + height * (m.top - desktop.top) / (desktop.bottom - desktop.top);
      const int bottom = t.top + height * (m.bottom - desktop.top) / (desktop.bottom - desktop.top);
      int rows = 0, red = 0;
      for (int y = top + (bottom - top) / 4; y < top + 3 * (bottom - top) / 4; ++y, ++rows)
        red += IsRed(shot.At(x, y)) || IsRed(shot.At(x + 1, y)) ? 1 : 0;
      return rows > 0 && red * 10 >= rows * 8;
    };
    const bool first = redLeftEdge(monitors[0]), second = redLeftEdge(monitors[1]);
    return first == second ? -1 : (first ? 0 : 1);
  }

  // The drop-down's caption as the screen shows it.
  std::vector<uint32_t> ChoicePixels() const { return WindowShot(page).PixelsOf(GetDlgItem(page, kScreenChoice)); }

  // The pen at the tablet's middle, from elsewhere on the desktop; true once
  // the pointer stands at the middle of monitor n.
  bool PenLandsOnTheMiddleOf(int n) {
    const RECT& m = monitors[n];
    const RECT& other = monitors[1 - n];
    SetCursorPos((other.left + other.right) / 2, (other.top + other.bottom) / 2);
    const auto x = static_cast<uint16_t>(maxX / 2), y = static_cast<uint16_t>(maxY / 2);
    std::vector<uint8_t> report{0x02, 0xA0, static_cast<uint8_t>(x & 0xFF), static_cast<uint8_t>(x >> 8),
                                static_cast<uint8_t>(y & 0xFF), static_cast<uint8_t>(y >> 8), 0, 0, 0, 0, 0, 0};
    // The first report brings the pen into proximity.
    if (!service.Play("t1", report) || !service.Play("t1", report)) return false;
    POINT at{};
    const bool landed = WaitUntil([&] {
      GetCursorPos(&at);
      return std::abs(at.x - (m.left + m.right) / 2) <= 3 && std::abs(at.y - (m.top + m.bottom) / 2) <= 3;
    }, 5000);
    report[1] = 0xC0;  // out of proximity
    service.Play("t1", report);
    if (!landed) ADD_FAILURE() << "the pointer is at " << at.x << "," << at.y << ", not on monitor " << n + 1;
    return landed;
  }

  // Express key 0 of the hid2 family pressed and let go.
  void PressExpressKey0() {
    ASSERT_TRUE(service.Play("t1", {0x02, 0x80, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(service.Play("t1", {0x02, 0x80, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  }

  std::vector<RECT> monitors;
  RECT desktop{};
  test::TempFolder appData;  // outlives the service
  ScriptedService service;
  LantrelProcess lantrel;
  uint32_t maxX = 0, maxY = 0;
  HWND main = nullptr;
  HWND page = nullptr;
};

TEST_F(LantrelOnTwoMonitors, ChosenDisplayStaysAndThePenFollowsIt) {
  SavedFile userFile(appData.File(L"Ostvale\\config_user.xml"));
  auto savedMap = [&] {
    const std::string map = SavedValue(userFile.Now(), "ScreenMap");
    return SavedValue(map, "left") + "," + SavedValue(map, "top") + "," + SavedValue(map, "right") + "," +
           SavedValue(map, "bottom");
  };
  std::vector<uint32_t> captions[2];
  for (int n : {1, 0, 1}) {
    SCOPED_TRACE("Display" + std::to_string(n + 1));
    // A choice arrives at the drop-down as its menu command.
    PostMessageW(GetDlgItem(page, kScreenChoice), WM_COMMAND, kDisplay1 + n, 0);
    EXPECT_TRUE(WaitUntil([&] { return savedMap() == Text(monitors[n]); }, 5000)) << savedMap();
    EXPECT_TRUE(WaitUntil([&] { return FramedMonitor() == n; }, 5000)) << "frame over " << FramedMonitor() + 1;
    EXPECT_TRUE(PenLandsOnTheMiddleOf(n));
    const std::vector<uint32_t> caption = ChoicePixels();
    EXPECT_TRUE(captions[n].empty() || caption == captions[n]) << "the same choice shows another caption";
    captions[n] = caption;
    WindowShot(page).SavePng(ScriptedService::ProgramFolder() + L"lantrel_two_monitors_display" +
                             std::to_wstring(n + 1) + L".png");
  }
  // "Display2" stays: its caption is not the one of "Display1".
  EXPECT_TRUE(captions[0] != captions[1]) << "Display2 chosen, the drop-down shows the caption of Display1";
}

TEST_F(LantrelOnTwoMonitors, MonitorSwitchMovesThePenAndThePageFollows) {
  SavedFile userFile(appData.File(L"Ostvale\\config_user.xml"));
  PostMessageW(GetDlgItem(page, kScreenChoice), WM_COMMAND, kDisplay1, 0);
  ASSERT_TRUE(WaitUntil([&] { return SavedValue(SavedValue(userFile.Now(), "ScreenMap"), "right") == "1920"; }, 5000));
  ASSERT_TRUE(WaitUntil([&] { return FramedMonitor() == 0; }, 5000));
  // With the pointer on monitor 1 the switch goes to monitor 2, and from
  // there back to monitor 1.
  for (int n : {1, 0}) {
    SCOPED_TRACE("to monitor " + std::to_string(n + 1));
    const RECT& from = monitors[1 - n];
    SetCursorPos((from.left + from.right) / 2, (from.top + from.bottom) / 2);
    PressExpressKey0();
    EXPECT_TRUE(WaitUntil([&] { return FramedMonitor() == n; }, 5000)) << "frame over " << FramedMonitor() + 1;
    EXPECT_TRUE(PenLandsOnTheMiddleOf(n));
  }
}

}  // namespace
}  // namespace corv
