// Lantrel with the scripted-tablet service on two monitors aligned at their
// bottom edges, the 1280 x 1024 one left of the 1920 x 1080 primary, so that
// the desktop has an empty corner above the smaller one: the part-of-screen
// dialog opens on the whole desktop as it is and OK keeps it; a typed part
// that reaches into the empty corner is saved as typed, the pen lands in it,
// the page frames it and the dialog shows it again. Saves
// lantrel_bottom_aligned_page.png and lantrel_bottom_aligned_dialog.png
// beside the test.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/settings/e2e/MappingPageSession.h"
#include "tests/settings/e2e/WindowShot.h"
#include "tests/support/ScriptedService.h"

namespace corv {
namespace {

using testing::DialogWith;
using testing::RectText;
using testing::SavedValue;
using testing::ScriptedService;
using testing::WaitUntil;
using testing::WindowShot;

constexpr int kScreenChoice = 1071;
constexpr uint32_t kAllItem = 32799, kPartItem = 32800;
// The part-of-screen dialog: its capture button, edge edits, Cancel and OK.
constexpr int kCaptureButton = 1146;
constexpr int kLeftEdit = 1153, kTopEdit = 1148, kRightEdit = 1154, kBottomEdit = 1150;
constexpr int kCancel = 1156, kOk = 1157;

constexpr RECT kPrimary{0, 0, 1920, 1080}, kSecond{-1280, 56, 0, 1080};
constexpr RECT kDesktop{-1280, 0, 1920, 1080};

std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[64] = {};
  GetDlgItemTextW(dialog, id, text, 64);
  return text;
}

// The dialog's four edges as RectText.
std::string Edges(HWND dialog) {
  std::string edges;
  for (int id : {kLeftEdit, kTopEdit, kRightEdit, kBottomEdit}) {
    const std::wstring text = ItemText(dialog, id);
    edges += (edges.empty() ? "" : ",") + std::string(text.begin(), text.end());
  }
  return edges;
}

class LantrelOnBottomAlignedMonitors : public testing::MappingPageSession {
 protected:
  void SetUp() override {
    std::vector<std::string> monitors;
    for (const RECT& m : testing::DesktopMonitors()) monitors.push_back(RectText(m));
    std::sort(monitors.begin(), monitors.end());
    ASSERT_EQ(monitors, (std::vector<std::string>{RectText(kSecond), RectText(kPrimary)}))
        << "needs the two monitors aligned at the bottom (corv_arrange_two_monitors bottom-aligned)";
    MappingPageSession::SetUp();
  }

  // The part-of-screen dialog, opened from the page and showing its edges;
  // null when it does not come.
  HWND OpenPartOfScreen() {
    PostMessageW(GetDlgItem(page, kScreenChoice), WM_COMMAND, kPartItem, 0);
    HWND dialog = nullptr;
    WaitUntil([&] { return (dialog = DialogWith(kCaptureButton)) != nullptr && !ItemText(dialog, kLeftEdit).empty(); },
              5000);
    return dialog;
  }

  // The dialog's button pressed; true once the dialog has gone.
  static bool Press(HWND dialog, int button) {
    PostMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
    return WaitUntil([&] { return !IsWindow(dialog); }, 5000);
  }

  std::string SavedScreenId() { return SavedValue(SavedUserFile(), "ScreenId"); }
};

TEST_F(LantrelOnBottomAlignedMonitors, PartOfTheScreenKeepsWhatTheUserChose) {
  PostMessageW(GetDlgItem(page, kScreenChoice), WM_COMMAND, kAllItem, 0);
  ASSERT_TRUE(WaitUntil([&] { return SavedMap() == RectText(kDesktop); }, 5000)) << SavedMap();

  // Opened on the whole desktop, OK keeps it.
  HWND dialog = OpenPartOfScreen();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Edges(dialog), RectText(kDesktop));
  EXPECT_TRUE(Press(dialog, kOk)) << "OK left the dialog open";
  EXPECT_TRUE(WaitUntil([&] { return SavedScreenId() == "1" && SavedMap() == RectText(kDesktop); }, 5000))
      << SavedScreenId() << " " << SavedMap();

  // A part typed from the desktop's top, into the empty corner above monitor 2.
  const RECT typed{-1000, 0, -500, 556};
  dialog = OpenPartOfScreen();
  ASSERT_NE(dialog, nullptr);
  const std::pair<int, LONG> edges[] = {
      {kLeftEdit, typed.left}, {kTopEdit, typed.top}, {kRightEdit, typed.right}, {kBottomEdit, typed.bottom}};
  for (const auto& [edit, value] : edges) SetDlgItemTextW(dialog, edit, std::to_wstring(value).c_str());
  ASSERT_EQ(Edges(dialog), RectText(typed));
  WaitUntil([&] { return testing::Painted(dialog); }, 5000);
  WindowShot(dialog).SavePng(ScriptedService::ProgramFolder() + L"lantrel_bottom_aligned_dialog.png");
  ASSERT_TRUE(Press(dialog, kOk)) << "OK left the dialog open";
  EXPECT_TRUE(WaitUntil([&] { return SavedMap() == RectText(typed); }, 5000)) << SavedMap();
  // The pen at the tablet's middle lands at the part's middle, on monitor 2.
  EXPECT_TRUE(PenLandsAt({(typed.left + typed.right) / 2, (typed.top + typed.bottom) / 2}, {960, 540}));
  // The page frames the part: its left and right edges stand where they were typed.
  EXPECT_TRUE(WaitUntil([&] {
    return FrameEdgeAt(typed.left, typed.top, typed.bottom, kDesktop) &&
           FrameEdgeAt(typed.right, typed.top, typed.bottom, kDesktop, Side::kRight);
  }, 5000)) << "no frame over " << RectText(typed);
  WaitUntil([&] { return testing::Painted(page); }, 5000);
  WindowShot(page).SavePng(ScriptedService::ProgramFolder() + L"lantrel_bottom_aligned_page.png");

  // Opened again, the dialog shows the part as typed.
  dialog = OpenPartOfScreen();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Edges(dialog), RectText(typed));
  EXPECT_TRUE(Press(dialog, kCancel));
}

}  // namespace
}  // namespace corv
