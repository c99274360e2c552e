#include <gtest/gtest.h>

#include "PenTestSupport.h"
#include "service/pen/core/DigitizerReport.h"
#include "service/pen/core/PointerInjection.h"

namespace corv {
namespace {

using test::kMonitorA;
using test::kMonitorB;
using test::MakeTables;

class PointerInjectionTest : public ::testing::Test {
 protected:
  // Sets the pen report as the decoder and mapping leave it, injects it and
  // moves the report on to "previous" as the pen tail does.
  void Mouse(uint8_t status, uint32_t x = 0, uint32_t y = 0) {
    Set(status, x, y);
    InjectMouse(tab_.Context, env_, sink_);
    Advance();
  }
  void Ink(uint8_t status, uint16_t pressure = 0) {
    Set(status, 0, 0);
    tab_.Pen.Ink.Pressure = pressure;
    InjectInk(tab_.Context, env_, sink_);
    Advance();
  }
  void Set(uint8_t status, uint32_t x, uint32_t y) {
    tab_.Pen.PenStatus = status;
    tab_.Pen.PenX = x;
    tab_.Pen.PenY = y;
  }
  // Plays one report whose mapping put the mouse and Ink outputs at (x, y).
  void MappedMouse(uint8_t status, uint16_t x, uint16_t y) {
    tab_.Pen.Mouse.X = x;
    tab_.Pen.Mouse.Y = y;
    tab_.Pen.Ink.X = x;
    tab_.Pen.Ink.Y = y;
    Mouse(status, x, y);
  }
  void Advance() {
    PenState& p = tab_.Pen;
    p.LastPenX = static_cast<int32_t>(p.PenX);
    p.LastPenY = static_cast<int32_t>(p.PenY);
    if (p.PenStatus != tab_.Device.OutOfRangeStatus) {
      p.LastInkX = p.Ink.X;
      p.LastInkY = p.Ink.Y;
    }
    p.LastPenStatus = p.PenStatus == tab_.Device.OutOfRangeStatus ? 0 : p.PenStatus;
  }
  std::vector<uint32_t> Flags() const {
    std::vector<uint32_t> f;
    for (const test::MouseCall& c : sink_.Mouse) f.push_back(c.Flags);
    return f;
  }

  test::TestTablet tab_;
  test::RecordingSink sink_;
  MonitorTables one_ = MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA}});
  MonitorTables two_ = MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA},
                                   {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, kMonitorB}});
  PenEnvironment env_ = test::MakeEnvironment(&two_);
};

constexpr uint32_t kAbs = kMouseAbsolute;

TEST_F(PointerInjectionTest, AbsoluteFlagsThroughAStroke) {
  for (bool swapped : {false, true}) {
    sink_.Clear();
    sink_.Swapped = swapped;
    tab_.Pen.LastPenStatus = 0;
    const uint32_t down = swapped ? kMouseRightDown : kMouseLeftDown;
    const uint32_t up = swapped ? kMouseRightUp : kMouseLeftUp;
    const uint32_t at = kMouseMove | kAbs;
    tab_.Pen.Mouse = {0, 1234, 5678};
    Mouse(0xA0);  // entering range: a release at the pen's position
    Mouse(0xA0);
    Mouse(0xA1);  // every press and release lands where the pen is
    Mouse(0xA1);
    Mouse(0xA0);
    Mouse(0xC0);  // leaving range releases where the pointer is
    Mouse(0xA1);  // entering with the tip down, leaving while it is down
    Mouse(0xC0);
    EXPECT_EQ(Flags(), (std::vector<uint32_t>{up | at, at, down | at, at, up | at, up | kAbs, down | at, up | kAbs}));
    for (const test::MouseCall& c : sink_.Mouse) {
      EXPECT_EQ(c.Dx, 1234);
      EXPECT_EQ(c.Dy, 5678);
    }
  }
  tab_.Pen.LastPenStatus = 0xA0;
  const size_t sent = sink_.Mouse.size();
  Mouse(0x00);  // status 0 with an unchanged tip sends nothing
  EXPECT_EQ(sink_.Mouse.size(), sent);
}

// A tablet may send its out-of-range report with zero or stale coordinates:
// leaving range, with the tip down or up, lets go where the pointer is on
// every mouse path and moves nothing.
TEST_F(PointerInjectionTest, LeavingRangeNeverMovesThePointer) {
  struct Path {
    const char* Name;
    uint8_t WorkMode;
    bool Digitizer;
    const MonitorTables* Monitors;
  };
  const Path paths[] = {{"absolute SendInput", 1, false, &two_},
                        {"relative SendInput", 0, false, &two_},
                        {"digitizer mouse", 1, true, &one_},
                        {"digitizer relative", 0, true, &one_}};
  struct Point {
    uint16_t X, Y;
  };
  for (const Path& path : paths) {
    for (uint8_t tip : {0, 1}) {
      for (Point leave : {Point{0, 0}, Point{9000, 500}}) {
        SCOPED_TRACE(testing::Message() << path.Name << ", tip " << int{tip} << ", leaving at " << leave.X);
        tab_.Settings.TabletWorkMode = path.WorkMode;
        tab_.Settings.MouseRate = 10;
        env_.HasVirtualDigitizer = path.Digitizer;
        env_.Monitors = path.Monitors;
        tab_.Pen.LastPenStatus = 0;
        sink_.Clear();
        MappedMouse(0xA0, 2000, 2000);
        MappedMouse(static_cast<uint8_t>(0xA0 | tip), 2000, 2000);
        MappedMouse(static_cast<uint8_t>(0xA0 | tip), 2100, 2040);  // the stroke ends here
        const size_t mouseBefore = sink_.Mouse.size();
        MappedMouse(0xC0, leave.X, leave.Y);
        MappedMouse(0xC0, leave.X, leave.Y);  // a tablet may repeat it

        if (!path.Digitizer) {
          ASSERT_TRUE(sink_.DigitizerReports.empty());
          std::vector<uint32_t> leaving;
          for (size_t i = mouseBefore; i < sink_.Mouse.size(); ++i) leaving.push_back(sink_.Mouse[i].Flags);
          std::vector<uint32_t> expected;
          if (path.WorkMode != 0) {
            expected = {kMouseLeftUp | kAbs, kMouseLeftUp | kAbs};  // no MOVE: the coordinates are not used
          } else if (tip != 0) {
            expected = {kMouseLeftUp};  // a release without motion; nothing more to send
          }
          EXPECT_EQ(leaving, expected);
          continue;
        }
        ASSERT_TRUE(sink_.Mouse.empty());
        ASSERT_EQ(sink_.DigitizerReports.size(), 5u);
        for (size_t i = 3; i < 5; ++i) {
          const std::vector<uint8_t>& r = sink_.DigitizerReports[i];
          EXPECT_EQ(r[3], 0) << "button up";
          if (path.WorkMode != 0) {
            EXPECT_EQ(r[1], 0x07);
            EXPECT_EQ(r[4] | r[5] << 8, 2100);  // where the stroke ended
            EXPECT_EQ(r[6] | r[7] << 8, 2040);
          } else {
            EXPECT_EQ(r[1], 0x05);
            EXPECT_EQ(r[4], 0) << "no motion";
            EXPECT_EQ(r[5], 0);
          }
        }
      }
    }
  }
}

TEST_F(PointerInjectionTest, OneMonitorWithVirtualDigitizerWritesMouseReports) {
  env_.Monitors = &one_;
  env_.HasVirtualDigitizer = true;
  tab_.Pen.Ink.X = 0x1234;
  tab_.Pen.Ink.Y = 0x0567;
  Mouse(0xA1);
  Mouse(0xA0);
  EXPECT_TRUE(sink_.Mouse.empty());
  ASSERT_EQ(sink_.DigitizerReports.size(), 2u);
  std::vector<uint8_t> expected(kDigitizerReportSize, 0);
  expected[0] = 0x09;
  expected[1] = 0x07;
  expected[2] = 0x01;
  expected[3] = 1;
  expected[4] = 0x34;
  expected[5] = 0x12;
  expected[6] = 0x67;
  expected[7] = 0x05;
  EXPECT_EQ(sink_.DigitizerReports[0], expected);
  expected[3] = 0;
  EXPECT_EQ(sink_.DigitizerReports[1], expected);
}

TEST_F(PointerInjectionTest, ApplicationCodeOneInjectsNothing) {
  tab_.ApplicationCode = 1;
  Mouse(0xA0, 10, 10);
  Ink(0xA0);
  tab_.Settings.TabletWorkMode = 0;
  Mouse(0xA0, 20, 20);
  EXPECT_TRUE(sink_.Mouse.empty());
  EXPECT_TRUE(sink_.DigitizerReports.empty());
}

TEST_F(PointerInjectionTest, RelativeMotionKeepsTheRemainder) {
  tab_.Settings.TabletWorkMode = 0;
  tab_.Settings.MouseRate = 4;
  Mouse(0xA0, 1000, 1000);  // just entered range: no motion
  EXPECT_EQ(tab_.Pen.Relative.Dx, 0);
  Mouse(0xA0, 1025, 1000);
  EXPECT_EQ(tab_.Pen.Relative.Dx, 2);
  EXPECT_EQ(tab_.Pen.RelativeRemainderX, 5);
  Mouse(0xA0, 1030, 1000);  // 5 + 5: one more step
  EXPECT_EQ(tab_.Pen.Relative.Dx, 1);
  EXPECT_EQ(tab_.Pen.RelativeRemainderX, 0);
  Mouse(0xA0, 1000, 1000);
  EXPECT_EQ(tab_.Pen.Relative.Dx, -3);
  ASSERT_EQ(sink_.Mouse.size(), 4u);
  EXPECT_EQ(sink_.Mouse[1].Flags, kMouseMove);
  EXPECT_EQ(sink_.Mouse[1].Dx, 2 * 65535 / 10000);
  EXPECT_EQ(sink_.Mouse[3].Dx, -3 * 65535 / 10000);
  Mouse(0xA1, 1010, 1000);  // a press moves with it
  EXPECT_EQ(sink_.Mouse.back().Flags, kMouseMove | kMouseLeftDown);
  EXPECT_EQ(sink_.Mouse.back().Dx, 1 * 65535 / 10000);
  Mouse(0xA0, 1010, 1000);
  EXPECT_EQ(sink_.Mouse.back().Flags, kMouseMove | kMouseLeftUp);
  // The Wintab point follows the cursor after relative motion.
  sink_.CursorX = 1920;
  Mouse(0xA1, 1010, 1000);
  EXPECT_EQ(tab_.Pen.Wintab.X, 25000);
}

TEST_F(PointerInjectionTest, RelativeRatesOutsideTheRangeAndLargeMoves) {
  tab_.Settings.TabletWorkMode = 0;
  for (uint8_t rate : {0, 41, 255}) {
    tab_.Settings.MouseRate = rate;
    Mouse(0xA0, 0, 0);
    Mouse(0xA0, 400, 0);
  }
  // With the virtual digitizer, a move beyond one byte is clamped, never
  // wrapped into a move the other way.
  env_.HasVirtualDigitizer = true;
  tab_.Settings.MouseRate = 10;
  sink_.Clear();
  Mouse(0xA0, 0, 9000);
  Mouse(0xA1, 8000, 0);
  ASSERT_EQ(sink_.DigitizerReports.size(), 2u);
  const std::vector<uint8_t>& r = sink_.DigitizerReports[1];
  EXPECT_EQ(r[0], 0x09);
  EXPECT_EQ(r[1], 0x05);
  EXPECT_EQ(r[2], 0x03);
  EXPECT_EQ(r[3], 1);
  EXPECT_EQ(static_cast<int8_t>(r[4]), 127);
  EXPECT_EQ(static_cast<int8_t>(r[5]), -127);
  for (size_t i = 6; i < r.size(); ++i) EXPECT_EQ(r[i], 0) << i;
}

TEST_F(PointerInjectionTest, RelativeModeStopsWhileTheSflWindowExists) {
  tab_.Settings.TabletWorkMode = 0;
  sink_.Sfl = true;
  Mouse(0xA0, 0, 0);
  Mouse(0xA0, 100, 0);
  EXPECT_TRUE(sink_.Mouse.empty());
}

TEST_F(PointerInjectionTest, MiddleClickSubstituteHoldsMouseInputUntilReleased) {
  tab_.Pen.MiddleClickState = 1;
  Mouse(0xA0);
  EXPECT_TRUE(sink_.Mouse.empty());
  tab_.Pen.MiddleClickState = 2;
  Mouse(0xA0);
  EXPECT_EQ(tab_.Pen.MiddleClickState, 0);
  EXPECT_EQ(sink_.Mouse.size(), 1u);
}

TEST_F(PointerInjectionTest, ModeCommandsAreSentOnceWithoutVirtualDigitizer) {
  tab_.Pen.DeviceMode = 0x05;  // the tablet moves the pointer itself
  Mouse(0xA0);
  Mouse(0xA0);
  EXPECT_EQ(sink_.ModeCommands, (std::vector<uint8_t>{0x04}));
  EXPECT_EQ(sink_.Mouse.size(), 2u);

  // Application code 4 lets the tablet be the mouse (without admin rights).
  sink_.Clear();
  tab_.ApplicationCode = 4;
  Mouse(0xA0);
  Mouse(0xA0);
  EXPECT_EQ(sink_.ModeCommands, (std::vector<uint8_t>{0x05}));
  EXPECT_TRUE(sink_.Mouse.empty());

  // The Ink path asks a HID tablet to be the digitizer once and drives the
  // mouse meanwhile; once it is, nothing more is sent.
  sink_.Clear();
  tab_.ApplicationCode = 0;
  tab_.Pen.DeviceMode = 0x04;
  Ink(0xA0);
  EXPECT_EQ(sink_.ModeCommands, (std::vector<uint8_t>{0x06}));
  EXPECT_EQ(sink_.Mouse.size(), 1u);
  Ink(0xA0);
  EXPECT_EQ(sink_.ModeCommands.size(), 1u);
  EXPECT_EQ(sink_.Mouse.size(), 1u);

  // A WinUSB tablet cannot be: it falls back to the mouse.
  sink_.Clear();
  tab_.Device.VendorId = 0x6A3B;
  tab_.Pen.DeviceMode = 0x00;
  Ink(0xA0);
  EXPECT_TRUE(sink_.ModeCommands.empty());
  EXPECT_EQ(sink_.Mouse.size(), 1u);
}

// A mode command the tablet did not take is not recorded: every report sends
// it again until one is written, and after that it is not sent again.
TEST_F(PointerInjectionTest, ModeCommandThatWasNotWrittenIsSentAgain) {
  struct Case {
    const char* Name;
    bool InkPath;
    int32_t ApplicationCode;
    uint8_t Recorded;
    uint8_t Command;
  };
  const Case cases[] = {
      {"the service drives the pointer", false, 0, 0x05, 0x04},
      {"the tablet drives the pointer", false, 4, 0x04, 0x05},  // application code 4, no administrator
      {"the tablet is the digitizer", true, 0, 0x04, 0x06},
  };
  for (const Case& c : cases) {
    for (int failures : {0, 1, 3}) {
      SCOPED_TRACE(testing::Message() << c.Name << ", failed writes " << failures);
      sink_.Clear();
      sink_.ModeWritesToFail = failures;
      tab_.ApplicationCode = c.ApplicationCode;
      tab_.Pen.DeviceMode = c.Recorded;
      for (int report = 0; report < 5; ++report) {
        if (c.InkPath) {
          Ink(0xA0);
        } else {
          Mouse(0xA0);
        }
        EXPECT_EQ(tab_.Pen.DeviceMode.load(), report < failures ? c.Recorded : c.Command) << "report " << report;
      }
      EXPECT_EQ(sink_.ModeCommands, std::vector<uint8_t>(failures + 1, c.Command));
    }
  }
}

class InkPathTest : public PointerInjectionTest {
 protected:
  InkPathTest() { env_.HasVirtualDigitizer = true; }
  uint8_t LastStatus() const { return sink_.DigitizerReports.back()[3]; }
};

TEST_F(InkPathTest, PenReportBytes) {
  tab_.Pen.Ink = {0, 0x7FFF, 0x4000, 0x1FFF, -45, 60};
  Ink(0xA1, 0x1FFF);
  std::vector<uint8_t> expected(kDigitizerReportSize, 0);
  const uint8_t head[] = {0x09, 0x0A, 0x02, 0xA1, 0xFF, 0x7F, 0x00, 0x40, 0xFF, 0x1F, 0xD3, 0x3C};
  std::copy(std::begin(head), std::end(head), expected.begin());
  ASSERT_EQ(sink_.DigitizerReports.size(), 1u);
  EXPECT_EQ(sink_.DigitizerReports[0], expected);
}

TEST_F(InkPathTest, WinUsbStatusCodesAreConverted) {
  tab_.Device.VendorId = 0x6A3B;
  tab_.Device.ProductId = 0x004D;
  tab_.Device.InRangeStatus = 0xC0;
  tab_.Device.OutOfRangeStatus = 0x80;
  Ink(0xC1);
  EXPECT_EQ(LastStatus(), 0xA1);
  Ink(0x80);
  EXPECT_EQ(LastStatus(), 0xC0);
  Ink(0x31);  // neither code: the previous status stays
  EXPECT_EQ(LastStatus(), 0xC0);
}

TEST_F(InkPathTest, UpperBarrelLeavesRangeOnceThenCarriesTheBit) {
  Ink(0xA0, 100);
  Ink(0xA4, 100);
  Ink(0xA4, 100);
  ASSERT_EQ(sink_.DigitizerReports.size(), 3u);
  EXPECT_EQ(sink_.DigitizerReports[1][3], 0xC0);
  EXPECT_EQ(sink_.DigitizerReports[1][8], 0);  // pressure 0
  EXPECT_EQ(LastStatus(), 0xA4);
}

TEST_F(InkPathTest, EraserModeHoversTouchesAndLeavesRange) {
  tab_.Pen.EraserMode = 1;
  Ink(0xA0, 0);
  EXPECT_EQ(LastStatus(), 0x24);
  Ink(0xA1, 300);
  EXPECT_EQ(LastStatus(), 0x28);
  Ink(0xC0, 0);
  EXPECT_EQ(LastStatus(), 0xC0);
}

}  // namespace
}  // namespace corv
