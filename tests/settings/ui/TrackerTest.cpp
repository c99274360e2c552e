/*
 * Drives the rectangle tracker with real mouse and keyboard input and checks the rectangle it ends
 * with, its return value and what stays on the screen. Each drag test queues its whole gesture
 * with Send, then pumps messages; the button-down message reaches TrackerWindow, whose handler
 * stays inside Track until the drag ends. Only then can the test compare the tracker's rectangle
 * with the pointer's movement. The final test needs no window and checks Draw alone on a memory
 * bitmap.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WineUiEnvironment.h"
#include "settings/ui/BitmapImage.h"
#include "settings/ui/skin/CustomRectTracker.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/Window.h"

using namespace corv;
using namespace corv::ui;

namespace {

// A window whose left button starts the tracker, as the area dialogs do.
class TrackerWindow : public Window {
 public:
  bool Create() {
    WNDCLASSEXW wc{};
    wc.lpszClassName = L"CorvTrackerTest";
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (!RegisterPlainWindowClass(wc)) return false;
    // A popup without borders has its client origin at the window origin, so screen (200, 200) is
    // client (100, 100). Topmost keeps other windows from taking the input or covering the pixels
    // that a test reads from the screen.
    return CreateWindowExW(WS_EX_TOPMOST, L"CorvTrackerTest", L"", WS_POPUP | WS_VISIBLE, 100, 100, 400,
                           300, nullptr, nullptr, GetModuleHandleW(nullptr), this) != nullptr;
  }
  CCustomRectTracker tracker;
  // Counts drags begun, not finished: it rises before Track is called.
  int tracks = 0;
  bool lastResult = false;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYUP) {  // a repaint while the drag runs
      // Erasing is requested so that the white class brush covers everything, and UpdateWindow
      // paints at once instead of waiting for the queue to empty.
      InvalidateRect(hwnd_, nullptr, TRUE);
      UpdateWindow(hwnd_);
      return 0;
    }
    if (message == WM_LBUTTONDOWN) {
      ++tracks;
      // The cast to int16_t keeps the sign, so a coordinate of -1 does not become 65535.
      lastResult = tracker.Track(hwnd_, Point{static_cast<int16_t>(LOWORD(lParam)),
                                              static_cast<int16_t>(HIWORD(lParam))}, true);
      return 0;
    }
    return DefaultHandling(message, wParam, lParam);
  }
};

class TrackerDrag : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Create());
    SetForegroundWindow(window.Handle());
    window.tracker.rect = Rect{50, 50, 150, 150};
    window.tracker.style = solidLine | resizeInside;
    window.tracker.handleSize = 6;
    // Lets the window finish showing and activating before any input is aimed at it.
    test::Pump(200);
  }
  void TearDown() override { DestroyWindow(window.Handle()); }
  // All at once: the drag runs its own loop inside the button-down message.
  // A watchdog gives the drag up should any input get lost.
  void Send(std::initializer_list<INPUT> inputs) {
    std::vector<INPUT> all(inputs);
    // Using the same window and timer id again restarts the three seconds instead of adding a
    // second timer.
    SetTimer(window.Handle(), 1, 3000, [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
      KillTimer(hwnd, id);
      // Posted straight to the window, so it arrives even if the keyboard focus is elsewhere.
      PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    SendInput(static_cast<UINT>(all.size()), all.data(), sizeof(INPUT));
  }
  TrackerWindow window;
};

}  // namespace

// The press at client (147, 147) lies in the 6-pixel handle inside the corner (150, 150). The
// pointer travels by (40, 30), and the corner moves by the same amount to (190, 180), not to the
// pointer itself.
TEST_F(TrackerDrag, DraggingTheBottomRightHandleResizes) {
  // Screen = window origin (100, 100) + client point.
  Send({test::MouseAt(247, 247, 0), test::MouseAt(247, 247, MOUSEEVENTF_LEFTDOWN), test::MouseAt(267, 257, 0),
        test::MouseAt(287, 277, 0), test::MouseAt(287, 277, MOUSEEVENTF_LEFTUP)});
  test::PumpUntil(4000, [&] { return window.tracks > 0 && GetCapture() == nullptr; });
  // A watchdog left running would post its Escape into whatever follows, such as the next drag of
  // the same test.
  KillTimer(window.Handle(), 1);
  ASSERT_EQ(window.tracks, 1);
  EXPECT_TRUE(window.lastResult);
  EXPECT_EQ(window.tracker.rect, (Rect{50, 50, 190, 180}));
}

// The first drag starts at client (100, 100), away from the handles, and shifts all four edges by
// (30, 10) with the size unchanged.
TEST_F(TrackerDrag, DraggingTheInsideMovesAndEscapeRestores) {
  Send({test::MouseAt(200, 200, 0), test::MouseAt(200, 200, MOUSEEVENTF_LEFTDOWN), test::MouseAt(230, 210, 0),
        test::MouseAt(230, 210, MOUSEEVENTF_LEFTUP)});
  test::PumpUntil(4000, [&] { return window.tracks > 0 && GetCapture() == nullptr; });
  KillTimer(window.Handle(), 1);
  test::Pump(100);
  EXPECT_EQ(window.tracker.rect, (Rect{80, 60, 180, 160}));

  // Client (100, 100) is still inside the moved rectangle. Escape comes before the button's
  // release, so the shift of (60, 60) is dropped and the rectangle returns to where this drag
  // began, not to its first place.
  Send({test::MouseAt(200, 200, 0), test::MouseAt(200, 200, MOUSEEVENTF_LEFTDOWN), test::MouseAt(260, 260, 0),
        test::KeyInput(VK_ESCAPE, false), test::KeyInput(VK_ESCAPE, true), test::MouseAt(260, 260, MOUSEEVENTF_LEFTUP)});
  test::PumpUntil(4000, [&] { return window.tracks > 1 && GetCapture() == nullptr; });
  KillTimer(window.Handle(), 1);
  EXPECT_EQ(window.tracks, 2);
  EXPECT_FALSE(window.lastResult);
  EXPECT_EQ(window.tracker.rect, (Rect{80, 60, 180, 160}));
}

TEST_F(TrackerDrag, RepaintDuringTheDragLeavesNoBandBehind) {
  // A key's release is dispatched while the drag runs; the window repaints
  // itself white then, under the band shown at that moment.
  Send({test::MouseAt(200, 200, 0), test::MouseAt(200, 200, MOUSEEVENTF_LEFTDOWN), test::MouseAt(220, 220, 0),
        test::KeyInput(VK_F5, false), test::KeyInput(VK_F5, true), test::MouseAt(240, 240, 0),
        test::MouseAt(240, 240, MOUSEEVENTF_LEFTUP)});
  test::PumpUntil(4000, [&] { return window.tracks > 0 && GetCapture() == nullptr; });
  KillTimer(window.Handle(), 1);
  test::Pump(100);
  EXPECT_EQ(window.tracker.rect, (Rect{90, 90, 190, 190}));
  BitmapImage shot;
  ASSERT_TRUE(shot.Create(400, 300));
  {
    // The pixels come from the screen, at the window's position, so they include anything drawn
    // over the window. The block ends the use of the bitmap by the device context before its
    // pixels are read.
    WindowDC screen(nullptr);
    MemoryDC dc(screen.Get());
    SelectedObject selected(dc.Get(), shot.Handle());
    BitBlt(dc.Get(), 0, 0, 400, 300, screen.Get(), 100, 100, SRCCOPY);
  }
  GdiFlush();
  // The window paints only its white background and never draws the tracker at rest, so a pixel of
  // another colour is a remnant of the band.
  int marked = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) marked += (shot.PixelAt(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
  EXPECT_EQ(marked, 0);
}

TEST(CustomRectTracker, DrawsAFrameOutsideAndBlueHandles) {
  BitmapImage canvas;
  ASSERT_TRUE(canvas.Create(100, 100));
  MemoryDC dc(nullptr);
  SelectedObject selected(dc.Get(), canvas.Handle());
  PatBlt(dc.Get(), 0, 0, 100, 100, WHITENESS);
  CCustomRectTracker tracker;
  // Normalised this is (20, 20, 60, 60), so the frame's left side falls on x = 19 and the handles
  // cover 20 to 25 and 54 to 59.
  tracker.rect = Rect{60, 60, 20, 20};  // inverted: drawn normalised
  tracker.style = solidLine | resizeInside;
  tracker.handleSize = 6;
  // Red tells the frame, drawn with the caller's pen, from the handles, which are blue whatever
  // the pen.
  OwnedPen red(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
  tracker.Draw(dc.Get(), red.Get());
  GdiFlush();
  EXPECT_EQ(canvas.PixelAt(19, 40) & 0xFFFFFF, 0xFF0000u);  // frame one pixel outside
  EXPECT_EQ(canvas.PixelAt(40, 19) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(canvas.PixelAt(22, 22) & 0xFFFFFF, 0x0000FFu);  // top-left handle, blue
  EXPECT_EQ(canvas.PixelAt(57, 57) & 0xFFFFFF, 0x0000FFu);  // bottom-right handle
  EXPECT_EQ(canvas.PixelAt(40, 40) & 0xFFFFFF, 0xFFFFFFu);  // inside stays clear
}
