/*
 * Feeds raw report records to DecodeReport and checks what it leaves behind: the pen state, the
 * calls recorded by the sink and the foreground code. Byte 0 picks the report layout, and the pen
 * state carries over from one report to the next, so presses, releases, taps and strokes are
 * tested as sequences whose order matters. The fixture keeps tablet, sink and environment for one
 * test; loops over many cases either reset that state or build their own tablet.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "PenTestSupport.h"
#include "service/pen/core/ReportDecoder.h"

namespace corv {
namespace {

using Report = std::initializer_list<uint8_t>;

// The parts of a KeyEvent that tests compare as a whole; AllApplicationsProfile is left out and
// checked on its own.
struct Key {
  KeyCategory Category;
  uint32_t Index;
  int32_t Argument;
  bool operator==(const Key&) const = default;
};

// Makes a failed comparison print readable fields; gtest finds it by argument-dependent lookup, so
// it must stay in the namespace of Key.
std::ostream& operator<<(std::ostream& os, const Key& k) {
  return os << "{" << static_cast<int>(k.Category) << "," << k.Index << "," << k.Argument << "}";
}

class ReportDecoderTest : public ::testing::Test {
 protected:
  ReportDecoderTest() {
    // A work area one unit short of the tablet maps every point onto itself.
    tab_.Settings.WorkRight = tab_.Device.MaxX - 1;
    tab_.Settings.WorkBottom = tab_.Device.MaxY - 1;
    tab_.Device.HotkeyCount = 8;
  }

  // Bytes not listed stay zero, so a test can give just the start of a record; bytes past
  // kReportRecordSize are dropped.
  void Feed(Report bytes) {
    uint8_t record[kReportRecordSize] = {};
    size_t i = 0;
    for (uint8_t b : bytes) {
      if (i < kReportRecordSize) record[i++] = b;
    }
    DecodeReport(tab_.Context, env_, sink_, record);
  }

  std::vector<Key> Keys() const {
    std::vector<Key> keys;
    for (const KeyEvent& e : sink_.Keys) keys.push_back({e.Category, e.Index, e.Argument});
    return keys;
  }

  test::TestTablet tab_;
  test::RecordingSink sink_;
  // Must be declared before env_, which is built from its address: members are initialized in
  // declaration order.
  MonitorTables tables_ = test::MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, test::kMonitorA}});
  PenEnvironment env_ = test::MakeEnvironment(&tables_);
};

constexpr KeyCategory H = KeyCategory::Hotkey;
constexpr KeyCategory S = KeyCategory::Softkey;
constexpr KeyCategory D = KeyCategory::Dial;
constexpr KeyCategory T = KeyCategory::Touch;

struct KeyCase {
  const char* Name;
  uint16_t Vendor, Product;
  uint8_t Hotkeys, Softkeys, Dials;
  std::vector<std::vector<uint8_t>> Reports;
  std::vector<Key> Expected;
  int DialSelect;  // -1: not checked
};

// Key bits are one-hot and the bit number is the key index. In report 2 the byte is mirrored
// first, so 0x01 becomes 0x80 and runs key 7; a release there carries 0, so the index comes from
// the byte held since the press. Report 9 of kind 0x42 names the group in byte 2 (1 express keys,
// 2 soft keys, 3 dials), has press or release in byte 3 and the key bits from byte 4 on, low byte
// first: 0x01 in byte 6 is bit 16, which with 6 hotkeys and a dial runs index 6.
TEST_F(ReportDecoderTest, KeyDispatchTable) {
  // In the dial rows of report 9, value 3 means dial 1 with direction 0 and value 2 means dial 0
  // with direction 1; a value that names no dial, such as 9, keeps DialSelect and gives direction
  // 1. The touch byte 0x06 has two bits set, so index 2 from the report before is kept.
  const KeyCase cases[] = {
      {"report 2 press is bit-reversed, release replays it", 0x6A1D, 0x10, 8, 0, 0,
       {{2, 0x80, 0x01}, {2, 0x80, 0x00}}, {{H, 7, 1}, {H, 7, 0}}, -1},
      {"report 2 release without press", 0x6A1D, 0x10, 8, 0, 0, {{2, 0x80, 0x00}}, {}, -1},
      {"report 2 kind 0x90 ignored", 0x6A1D, 0x10, 8, 0, 0, {{2, 0x90, 0x01}}, {}, -1},
      {"report 7 press and every release replays the byte", 0x6A3B, 0x10, 8, 0, 0,
       {{7, 0xE0, 0, 0x01, 0x02}, {7, 0xE0, 0, 0x01, 0}, {7, 0xE0, 0, 0x01, 0}}, {{H, 1, 1}, {H, 1, 0}, {H, 1, 0}}, -1},
      {"report 9 express key carries the pressed byte", 0x6A1D, 0x10, 8, 0, 0,
       {{9, 0x42, 1, 1, 0x08, 0, 0}, {9, 0x42, 1, 0, 0x08, 0, 0}}, {{H, 3, 1}, {H, 3, 0}}, -1},
      {"vendor 6A1D product 5 bitmap starts one bit up", 0x6A1D, 0x0005, 8, 0, 0,
       {{9, 0x42, 1, 1, 0x04, 0, 0}}, {{H, 1, 1}}, -1},
      {"vendor 6A1D product 0x1005 has no express keys", 0x6A1D, 0x1005, 8, 0, 0,
       {{9, 0x42, 1, 1, 0x01, 0, 0}}, {}, -1},
      {"two bits set run nothing", 0x6A1D, 0x10, 8, 0, 0, {{9, 0x42, 1, 1, 0x03, 0, 0}}, {}, -1},
      {"key beyond the key count runs nothing", 0x6A1D, 0x10, 4, 0, 0, {{9, 0x42, 1, 1, 0x10, 0, 0}}, {}, -1},
      {"product 7: 0x80 selects dial 1 and runs key 7", 0x6A1D, 0x0007, 8, 0, 1,
       {{9, 0x42, 1, 1, 0x80, 0, 0}}, {{H, 7, 1}}, 1},
      {"product 7: 0x40 selects dial 0", 0x6A1D, 0x0007, 4, 0, 1,
       {{9, 0x42, 1, 1, 0x80, 0, 0}, {9, 0x42, 1, 1, 0x40, 0, 0}}, {}, 0},
      {"product 7 of another vendor selects the dial too", 0x6A3B, 0x0007, 4, 0, 1,
       {{9, 0x42, 1, 1, 0x80, 0, 0}}, {}, 1},
      {"product 7 without a dial selects nothing", 0x6A1D, 0x0007, 8, 0, 0,
       {{9, 0x42, 1, 1, 0x80, 0, 0}}, {{H, 7, 1}}, 0},
      {"another product's 0x80 selects nothing", 0x6A1D, 0x0006, 4, 0, 1,
       {{9, 0x42, 1, 1, 0x80, 0, 0}}, {}, 0},
      {"bit 16 with a dial runs the record after the last key", 0x6A1D, 0x10, 6, 0, 1,
       {{9, 0x42, 1, 1, 0, 0, 0x01}}, {{H, 6, 1}}, -1},
      {"bit 16 without a dial runs nothing", 0x6A1D, 0x10, 6, 0, 0, {{9, 0x42, 1, 1, 0, 0, 0x01}}, {}, -1},
      {"soft key by exact bit", 0x6A1D, 0x10, 0, 4, 0,
       {{9, 0x42, 2, 1, 0x04, 0, 0}, {9, 0x42, 2, 0, 0x04, 0, 0}, {9, 0x42, 2, 1, 0x10, 0, 0}}, {{S, 2, 1}, {S, 2, 0}}, -1},
      {"report 9 dial 1 direction 0 acts", 0x6A1D, 0x10, 0, 0, 2, {{9, 0x42, 3, 1, 3}}, {{D, 1, 0}}, 1},
      {"report 9 dial event without byte 3 only selects", 0x6A1D, 0x10, 0, 0, 2, {{9, 0x42, 3, 0, 3}}, {}, 1},
      {"report 9 dial other value keeps the dial, direction 1", 0x6A1D, 0x10, 0, 0, 2,
       {{9, 0x42, 3, 0, 4}, {9, 0x42, 3, 1, 9}}, {{D, 1, 1}}, 1},
      {"report 9 dial 0 direction 1", 0x6A1D, 0x10, 0, 0, 1, {{9, 0x42, 3, 1, 2}}, {{D, 0, 1}}, 0},
      {"report 7 dial directions", 0x6A3B, 0x10, 0, 0, 1,
       {{7, 0xE0, 0, 0x10, 1}, {7, 0xE0, 0, 0x10, 2}, {7, 0xE0, 0, 0x10, 0}}, {{D, 0, 1}, {D, 0, 0}}, 0},
      {"touch by one-hot byte, two bits keep the index", 0x6A1D, 0x10, 0, 0, 0,
       {{9, 0x43, 5, 0x04}, {9, 0x43, 6, 0x06}, {9, 0x43, 7, 0x01}}, {{T, 2, 5}, {T, 2, 6}, {T, 0, 7}}, -1},
      {"unknown ids and kinds are ignored", 0x6A1D, 0x10, 8, 4, 1,
       {{3, 0x80, 1}, {9, 0x44, 1, 1}, {9, 0x42, 4, 1, 1}, {7, 0xE0, 0, 0x02, 1}, {7, 0x10, 0, 1}}, {}, -1},
  };
  for (const KeyCase& c : cases) {
    tab_.Device.VendorId = c.Vendor;
    tab_.Device.ProductId = c.Product;
    tab_.Device.HotkeyCount = c.Hotkeys;
    tab_.Device.SoftkeyCount = c.Softkeys;
    tab_.Device.DialCount = c.Dials;
    // The rows share one tablet, so state from the row before must go: the row that expects dial 0
    // without a dial follows one that ends on dial 1.
    tab_.Pen.HeldKeyByte2 = 0;
    tab_.Pen.HeldKeyBitmap = 0;
    tab_.Pen.DialSelect = 0;
    tab_.Pen.TouchIndex = 0;
    sink_.Clear();
    for (const std::vector<uint8_t>& r : c.Reports) {
      uint8_t record[kReportRecordSize] = {};
      std::copy(r.begin(), r.end(), record);
      DecodeReport(tab_.Context, env_, sink_, record);
    }
    EXPECT_EQ(Keys(), c.Expected) << c.Name;
    if (c.DialSelect >= 0) EXPECT_EQ(tab_.Pen.DialSelect, c.DialSelect) << c.Name;
    for (const KeyEvent& e : sink_.Keys) EXPECT_FALSE(e.AllApplicationsProfile) << c.Name;
  }
}

TEST_F(ReportDecoderTest, PenLayouts) {
  // Report 2: 2-byte coordinates and signed tilt.
  Feed({2, 0xA1, 0x10, 0x0C, 0x20, 0x03, 0x00, 0x10, 0xF6, 0x05});
  // Fields are little-endian: 0x10, 0x0C is x 0x0C10. Tilt bytes are signed, so 0xF6 is -10.
  EXPECT_EQ(tab_.Pen.PenStatus, 0xA1);
  EXPECT_EQ(tab_.Pen.PenX, 0x0C10u);
  EXPECT_EQ(tab_.Pen.PenY, 0x0320u);
  EXPECT_EQ(tab_.Pen.PenPressure, 0x1000);
  EXPECT_EQ(tab_.Pen.PenTiltX, -10);
  EXPECT_EQ(tab_.Pen.PenTiltY, 5);

  // Report 9, 2-byte, tilt only with HasTilt.
  Feed({9, 0x41, 0xA0, 0x34, 0x12, 0x00, 0x01, 0x22, 0x00, 0x7F, 0x81});
  // Report 9 has its kind in byte 1, which moves the status and all that follows one byte on from
  // report 2.
  EXPECT_EQ(tab_.Pen.PenX, 0x1234u);
  EXPECT_EQ(tab_.Pen.PenY, 0x0100u);
  EXPECT_EQ(tab_.Pen.PenPressure, 0x22);
  EXPECT_EQ(tab_.Pen.PenTiltX, -10);  // unchanged
  tab_.Device.HasTilt = 1;
  Feed({9, 0x41, 0xA0, 0x34, 0x12, 0x00, 0x01, 0x22, 0x00, 0x7F, 0x81});
  EXPECT_EQ(tab_.Pen.PenTiltX, 127);
  EXPECT_EQ(tab_.Pen.PenTiltY, -127);

  // Report 9, 3-byte coordinates on a large tablet.
  tab_.Device.Use3ByteCoords = 1;
  tab_.Device.MaxX = 300000;
  tab_.Device.MaxY = 200000;
  // Follows the new maxima so that points still map onto themselves, as set up in the constructor.
  tab_.Settings.WorkRight = 299999;
  tab_.Settings.WorkBottom = 199999;
  Feed({9, 0x41, 0xA1, 0xDF, 0x93, 0x04, 0x3F, 0x0D, 0x03, 0xFF, 0x1F, 0x10, 0xF0});
  EXPECT_EQ(tab_.Pen.PenX, 299999u);  // 0x0493DF
  EXPECT_EQ(tab_.Pen.PenY, 199999u);  // 0x030D3F
  EXPECT_EQ(tab_.Pen.Ink.X, 32766);
  EXPECT_EQ(tab_.Pen.PenPressure, 0x1FFF);
  EXPECT_EQ(tab_.Pen.PenTiltX, 16);
  EXPECT_EQ(tab_.Pen.PenTiltY, -16);

  // Report 7: no tilt, status in byte 1.
  Feed({7, 0xC1, 0x88, 0x13, 0x70, 0x17, 0x00, 0x02});
  EXPECT_EQ(tab_.Pen.PenStatus, 0xC1);
  // Use3ByteCoords and HasTilt are still set here, yet report 7 reads two-byte coordinates: 0x88,
  // 0x13 is 0x1388, or 5000.
  EXPECT_EQ(tab_.Pen.PenX, 5000u);
  EXPECT_EQ(tab_.Pen.PenY, 6000u);
  EXPECT_EQ(tab_.Pen.PenPressure, 0x200);
}

TEST_F(ReportDecoderTest, PointsBeyondTheTabletAndIgnoredStatusesGoNoFurther) {
  Feed({2, 0xA1, 0x11, 0x27, 0x00, 0x00, 0x05, 0x00});  // x 10001 > MaxX
  EXPECT_EQ(tab_.Pen.PenStatus, 0xA1);  // status and pressure are kept
  EXPECT_EQ(tab_.Pen.PenPressure, 5);
  EXPECT_EQ(sink_.Classifications, 0);
  EXPECT_TRUE(sink_.Mouse.empty());

  // Without bit 7 the whole report is dropped: pressure stays 5 and does not become 9.
  Feed({9, 0x41, 0x21, 0x10, 0x00, 0x10, 0x00, 0x09, 0x00});  // bit 7 clear
  EXPECT_EQ(tab_.Pen.PenStatus, 0xA1);
  EXPECT_EQ(tab_.Pen.PenPressure, 5);
  EXPECT_TRUE(sink_.Mouse.empty());

  Feed({9, 0x81, 0x06});
  EXPECT_EQ(tab_.Pen.DeviceMode, 0x06);
}

TEST_F(ReportDecoderTest, CaptureOnReport9TabletRecordsTapsWithoutOutput) {
  tab_.Pen.Capture.Begin();
  Feed({9, 0x41, 0xA1, 0x64, 0x00, 0xC8, 0x00});  // tip down at 100, 200
  // A tap counts when the tip lifts, so touching down adds nothing, and the point kept is where it
  // lifted.
  EXPECT_EQ(tab_.Pen.Capture.Count(), 0);
  Feed({9, 0x41, 0xA0, 0x65, 0x00, 0xC9, 0x00});  // tip up at 101, 201
  EXPECT_EQ(tab_.Pen.Capture.Count(), 1);
  EXPECT_EQ(tab_.Pen.Capture.First().X, 101);
  EXPECT_EQ(tab_.Pen.Capture.First().Y, 201);
  EXPECT_EQ(sink_.CapturePoints, 1);
  Feed({9, 0x41, 0xA0, 0x01, 0x00, 0x01, 0x00});  // hovering alone records nothing
  EXPECT_EQ(tab_.Pen.Capture.Count(), 1);
  // Two more taps: First keeps the oldest point while Second is overwritten by each later one, so
  // it ends at 60 and not 50.
  for (uint8_t x : {50, 60}) {
    Feed({9, 0x41, 0xA1, x, 0, 7, 0});
    Feed({9, 0x41, 0xA0, x, 0, 7, 0});
  }
  EXPECT_EQ(tab_.Pen.Capture.Count(), 3);
  EXPECT_EQ(tab_.Pen.Capture.First().X, 101);
  EXPECT_EQ(tab_.Pen.Capture.Second().X, 60);
  EXPECT_EQ(sink_.CapturePoints, 3);
  EXPECT_TRUE(sink_.Mouse.empty());
  EXPECT_EQ(sink_.WintabPackets.size(), 0u);
  EXPECT_EQ(sink_.Classifications, 0);
}

TEST_F(ReportDecoderTest, CaptureOnReport2And7Tablets) {
  tab_.Pen.Capture.Begin();
  Feed({2, 0xA1, 10, 0, 20, 0});
  Feed({2, 0xA0, 11, 0, 21, 0});
  EXPECT_EQ(tab_.Pen.Capture.Count(), 1);
  EXPECT_EQ(tab_.Pen.Capture.First().X, 11);

  // WinUSB tablets: the tap is where the pen leaves range.
  tab_.Device.OutOfRangeStatus = 0x80;
  Feed({7, 0xC1, 30, 0, 40, 0});
  // The lifted tip alone adds nothing here; the following 0x80 matches OutOfRangeStatus and takes
  // the point 32, 42.
  Feed({7, 0xC0, 31, 0, 41, 0});
  EXPECT_EQ(tab_.Pen.Capture.Count(), 1);
  Feed({7, 0x80, 32, 0, 42, 0});
  EXPECT_EQ(tab_.Pen.Capture.Count(), 2);
  EXPECT_EQ(tab_.Pen.Capture.Second().X, 32);
  EXPECT_EQ(tab_.Pen.Capture.Second().Y, 42);
  EXPECT_TRUE(sink_.Mouse.empty());
}

TEST_F(ReportDecoderTest, ForegroundIsReclassifiedOnTheStatusChangeAndFiveMore) {
  sink_.ForegroundCode = 7;
  // The first report changes the status from nothing to 0xA0, and with the five after it that
  // makes 6 of the 10.
  for (int i = 0; i < 10; ++i) Feed({2, 0xA0, 100, 0, 100, 0});
  EXPECT_EQ(sink_.Classifications, 6);
  EXPECT_EQ(tab_.ApplicationCode, 7);
  Feed({2, 0xA1, 100, 0, 100, 0});  // tip down: a new status
  for (int i = 0; i < 3; ++i) Feed({2, 0xA1, 100, 0, 100, 0});
  EXPECT_EQ(sink_.Classifications, 10);
  // Leaving range clears the last status: the next report counts as a change.
  for (int i = 0; i < 5; ++i) Feed({2, 0xC0, 100, 0, 100, 0});
  EXPECT_EQ(tab_.Pen.LastPenStatus, 0);
}

TEST_F(ReportDecoderTest, PenButtonsRunProfileZeroRecords) {
  // Buttons run on changes against the last status, and this hovering report sets the starting
  // point. Bit 0x02 is the lower button, record 1, and 0x04 the upper, record 2; going from 0xA6
  // to 0xA0 clears both and releases them in that order.
  Feed({2, 0xA0, 100, 0, 100, 0});
  Feed({2, 0xA2, 100, 0, 100, 0});  // lower barrel pressed
  Feed({2, 0xA6, 100, 0, 100, 0});  // upper too
  Feed({2, 0xA0, 100, 0, 100, 0});  // both released
  ASSERT_EQ(sink_.Keys.size(), 4u);
  const Key expected[] = {{KeyCategory::PenButton, 1, 1}, {KeyCategory::PenButton, 2, 1},
                          {KeyCategory::PenButton, 1, 0}, {KeyCategory::PenButton, 2, 0}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ((Key{sink_.Keys[i].Category, sink_.Keys[i].Index, sink_.Keys[i].Argument}), expected[i]);
    EXPECT_TRUE(sink_.Keys[i].AllApplicationsProfile);
  }
}

TEST_F(ReportDecoderTest, WintabPacketAndPathChoice) {
  Feed({2, 0xA0, 100, 0, 100, 0});
  EXPECT_EQ(sink_.WintabPackets.size(), 1u);
  env_.HasVirtualDigitizer = true;
  tab_.Settings.WindowsInk = 1;
  sink_.ForegroundCode = 2;
  Feed({2, 0xA1, 100, 0, 100, 0});
  EXPECT_EQ(sink_.WintabPackets.size(), 1u);  // code 2 with Windows Ink: no packet
  EXPECT_EQ(sink_.DigitizerReports.size(), 1u);
  sink_.ForegroundCode = 15;  // always the mouse path
  Feed({2, 0xA0, 100, 0, 100, 0});
  EXPECT_EQ(sink_.WintabPackets.size(), 2u);
  // One monitor and the virtual digitizer: the mouse path writes its mouse report.
  ASSERT_EQ(sink_.DigitizerReports.size(), 2u);
  EXPECT_EQ(sink_.DigitizerReports[1][1], 0x07);
  // The one mouse input is from the first report, sent before the virtual digitizer was turned on.
  EXPECT_EQ(sink_.Mouse.size(), 1u);
}

TEST_F(ReportDecoderTest, DroppedMappingLeavesThePreviousReport) {
  Feed({2, 0xA0, 100, 0, 100, 0});
  tab_.Settings.WorkLeft = 5000;
  Feed({2, 0xA2, 100, 0, 100, 0});
  // x 100 now lies left of the work area, so decoding stops before LastPenStatus is updated, and
  // the button bit in 0xA2 runs nothing.
  EXPECT_EQ(tab_.Pen.LastPenStatus, 0xA0);
  EXPECT_EQ(sink_.Keys.size(), 0u);
  ASSERT_EQ(sink_.Traces.size(), 1u);
  EXPECT_EQ(sink_.Traces[0], "WorkareaActiveRect not in rect\n");
}

// A tablet may report leaving range with zero or stale coordinates: outside
// the work area, or beyond the tablet. The stroke still ends, where the pen
// last was, for the pointer and for Wintab clients.
TEST_F(ReportDecoderTest, LeavingRangeWherePointsCannotBeMappedStillEndsTheStroke) {
  // Leave refers to an array that lives as long as cases; assigning a braced list to it later
  // would leave it dangling.
  struct Case {
    const char* Name;
    Report Leave;
  };
  const Case cases[] = {
      {"at 0,0 outside the work area", {2, 0xC0, 0, 0, 0, 0}},
      {"beyond the tablet", {2, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"report 9 beyond the tablet", {9, 0x41, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TestTablet tablet;
    tablet.Settings.WorkLeft = 1000;
    tablet.Settings.WorkTop = 1000;
    test::RecordingSink sink;
    auto feed = [&](Report bytes) {
      uint8_t record[kReportRecordSize] = {};
      std::copy(bytes.begin(), bytes.end(), record);
      DecodeReport(tablet.Context, env_, sink, record);
    };
    feed({2, 0xA1, 0xD0, 0x07, 0xDC, 0x05, 0x00, 0x10});  // tip down at 2000, 1500
    feed({2, 0xA1, 0x88, 0x13, 0xB8, 0x0B, 0x00, 0x10});  // 5000, 3000
    ASSERT_EQ(sink.WintabPackets.size(), 2u);
    // A copy, since the next packet may move the sink's storage.
    const WintabPacketInput last = sink.WintabPackets.back();

    feed(c.Leave);
    ASSERT_EQ(sink.Mouse.size(), 3u);
    EXPECT_EQ(sink.Mouse[2].Flags, kMouseLeftUp | kMouseAbsolute);  // released where the pointer is
    ASSERT_EQ(sink.WintabPackets.size(), 3u);
    const WintabPacketInput& leave = sink.WintabPackets[2];
    EXPECT_EQ(leave.Status, 0xC0);
    EXPECT_EQ(leave.Pressure, 0);
    EXPECT_EQ(leave.X, last.X);
    EXPECT_EQ(leave.Y, last.Y);
    EXPECT_EQ(tablet.Pen.LastPenStatus, 0);

    // Out of range already: another such report has nothing to end.
    feed(c.Leave);
    // LastPenStatus is already 0, so the second leave gives neither a button-up nor a packet.
    EXPECT_EQ(sink.Mouse.size(), 3u);
    EXPECT_EQ(sink.WintabPackets.size(), 3u);
  }
}

// A one-hot byte is mirrored, 0x01 to 0x80; other bytes come back as they are. 0x03 shows the
// difference, as mirrored it would be 0xC0, while 0x00, 0x81 and 0xFF read the same both ways.
TEST(ReverseKeyBitsTest, MirrorsOneHotBytesOnly) {
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ReverseKeyBits(static_cast<uint8_t>(1 << i)), 1 << (7 - i));
  for (uint8_t v : {0x00, 0x03, 0xFF, 0x81}) EXPECT_EQ(ReverseKeyBits(v), v);
}

}  // namespace
}  // namespace corv
