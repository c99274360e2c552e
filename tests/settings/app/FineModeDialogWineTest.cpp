// The fine-mode overlay from its dialog template.
#include <gtest/gtest.h>

#include "settings/app/FineModeDialog.h"
#include "tests/settings/app/MessagePump.h"

namespace corv {
namespace {

using test::PumpMessagesFor;

RECT ScreenRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

TEST(FineModeDialogTest, CoversTheMonitorAndLeavesTheFineRectangleClearWithoutTakingFocus) {
  HWND front = CreateWindowExW(0, L"STATIC", L"drawing program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
  // The window has to be in front before the overlay exists. Were it not, the later comparisons
  // with front would prove nothing, so the ASSERT below ends the test at once.
  SetForegroundWindow(front);
  PumpMessagesFor(100);
  ASSERT_EQ(GetForegroundWindow(), front);

  CFineModeDialog overlay;
  ASSERT_TRUE(overlay.CreateModeless(nullptr));
  // Creating the overlay must neither activate nor show it; only ShowOver makes it visible.
  EXPECT_EQ(GetForegroundWindow(), front);
  EXPECT_FALSE(IsWindowVisible(overlay.Handle()));
  EXPECT_TRUE(GetWindowLongPtrW(overlay.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);

  wire::FineModeRects rects{};
  rects.MonitorRect = {0, 0, 1920, 1080};
  rects.FineRect = {800, 400, 1120, 680};
  ASSERT_TRUE(overlay.ShowOver(rects));
  PumpMessagesFor(100);
  EXPECT_TRUE(IsWindowVisible(overlay.Handle()));
  ExpectRect(ScreenRect(overlay.Handle()), 0, 0, 1920, 1080);
  // GetWindowRect gives screen coordinates for a child control too. With the monitor's origin at
  // 0,0 the clear control must lie exactly on FineRect, 320 by 280 pixels.
  ExpectRect(ScreenRect(GetDlgItem(overlay.Handle(), CFineModeDialog::kClearRect)), 800, 400, 1120, 680);
  EXPECT_TRUE(GetWindowLongPtrW(overlay.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetForegroundWindow(), front);

  // Neither key ends the overlay.
  for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
    // The key message is built by hand and given straight to PreTranslateMessage, so the check
    // needs no keyboard focus, which stays with the other program's window.
    MSG message{};
    message.hwnd = overlay.Handle();
    message.message = WM_KEYDOWN;
    message.wParam = key;
    EXPECT_TRUE(overlay.PreTranslateMessage(message));
  }

  overlay.HideOverlay();
  EXPECT_FALSE(IsWindowVisible(overlay.Handle()));

  // A reply without a monitor shows nothing.
  EXPECT_FALSE(overlay.ShowOver(wire::FineModeRects{}));
  EXPECT_FALSE(IsWindowVisible(overlay.Handle()));
  // DestroyWindow works only on the thread that created the window, which is this one.
  DestroyWindow(overlay.Handle());
  DestroyWindow(front);
}

}  // namespace
}  // namespace corv
