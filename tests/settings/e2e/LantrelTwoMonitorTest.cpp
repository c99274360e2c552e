// Lantrel with the scripted-tablet service on a desktop of two monitors of
// one model (one monitor id): the monitor chosen on the mapping page stays
// chosen and the pen follows it, and the page follows the service's monitor
// switch. Saves lantrel_two_monitors_display<n>.png beside the test.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/settings/e2e/MappingPageSession.h"
#include "tests/settings/e2e/WindowShot.h"
#include "tests/support/ScriptedService.h"

namespace corv {
namespace {

using testing::RectText;
using testing::ScriptedService;
using testing::WaitUntil;
using testing::WindowShot;

constexpr int kScreenChoice = 1071;
constexpr uint32_t kDisplay1 = 32801;

std::vector<RECT> MonitorsLeftToRight() {
  std::vector<RECT> monitors = testing::DesktopMonitors();
  if (monitors.size() == 2 && monitors[1].left < monitors[0].left) std::swap(monitors[0], monitors[1]);
  return monitors;
}

class LantrelOnTwoMonitors : public testing::MappingPageSession {
 protected:
  void SetUp() override {
    monitors = MonitorsLeftToRight();
    ASSERT_EQ(monitors.size(), 2u) << "needs a desktop of two monitors";
    desktop = {monitors[0].left, monitors[0].top, monitors[1].right, std::max(monitors[0].bottom, monitors[1].bottom)};
    MappingPageSession::SetUp();
  }

  // The monitor (0 or 1) whose share of the desktop thumbnail the page's red
  // frame outlines: its left edge is red and the other monitor's is not;
  // -1 for neither.
  int FramedMonitor() const {
    auto redLeftEdge = [&](const RECT& m) { return FrameEdgeAt(m.left, m.top, m.bottom, desktop); };
    const bool first = redLeftEdge(monitors[0]), second = redLeftEdge(monitors[1]);
    return first == second ? -1 : (first ? 0 : 1);
  }

  // The drop-down's caption as the screen shows it.
  std::vector<uint32_t> ChoicePixels() const { return WindowShot(page).PixelsOf(GetDlgItem(page, kScreenChoice)); }

  // The pen at the tablet's middle, from the other monitor; true once the
  // pointer stands at the middle of monitor n.
  bool PenLandsOnTheMiddleOf(int n) {
    auto middle = [](const RECT& m) { return POINT{(m.left + m.right) / 2, (m.top + m.bottom) / 2}; };
    return PenLandsAt(middle(monitors[n]), middle(monitors[1 - n]));
  }

  // Express key 0 of the hid2 family pressed and let go.
  void PressExpressKey0() {
    ASSERT_TRUE(service.Play("t1", {0x02, 0x80, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(service.Play("t1", {0x02, 0x80, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  }

  std::vector<RECT> monitors;
  RECT desktop{};
};

TEST_F(LantrelOnTwoMonitors, ChosenDisplayStaysAndThePenFollowsIt) {
  std::vector<uint32_t> captions[2];
  for (int n : {1, 0, 1}) {
    SCOPED_TRACE("Display" + std::to_string(n + 1));
    // A choice arrives at the drop-down as its menu command.
    PostMessageW(GetDlgItem(page, kScreenChoice), WM_COMMAND, kDisplay1 + n, 0);
    EXPECT_TRUE(WaitUntil([&] { return SavedMap() == RectText(monitors[n]); }, 5000)) << SavedMap();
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
  PostMessageW(GetDlgItem(page, kScreenChoice), WM_COMMAND, kDisplay1, 0);
  ASSERT_TRUE(WaitUntil([&] { return SavedMap() == RectText(monitors[0]); }, 5000));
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
