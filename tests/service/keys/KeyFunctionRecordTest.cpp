// Key functions to and from their flat records, and the next-monitor choice.
#include <gtest/gtest.h>

#include <cstring>

#include "service/keys/core/KeyFunctionRecord.h"
#include "service/display/core/MonitorSwitch.h"

namespace corv {
namespace {

// Fills key functions and monitor tables by hand and checks what the conversions and the monitor
// search make of them. A record keeps its texts in arrays of 100, 50 and 130 UTF-16 units: writing
// cuts a text so that a zero unit still fits, while reading stops at the first zero or at the end
// of the array. The monitor search gets a cursor position, two tables and a monitor count, and
// returns false when no monitor holds the cursor.
TEST(KeyFunctionRecord, TextsAreCutToKeepTheirTerminator) {
  KeyFunction f;
  f.FunctionCode = FUNC_DIAL_KEYSTROKE;
  f.TouchName = std::u16string(150, u't');
  f.KeyStroke = std::u16string(60, u'k');
  f.AppPath = std::u16string(200, u'p');
  const wire::TouchFunction record = KeyFunctionToRecord(f);
  // The number is written out, so a changed value of FUNC_DIAL_KEYSTROKE, which would alter stored
  // records, fails here.
  EXPECT_EQ(record.Function.FunctionCode, 50u);
  EXPECT_EQ(record.TouchName[98], u't');
  EXPECT_EQ(record.TouchName[99], 0);
  EXPECT_EQ(record.Function.KeyStroke[48], u'k');
  EXPECT_EQ(record.Function.KeyStroke[49], 0);
  EXPECT_EQ(record.Function.AppPath[128], u'p');
  EXPECT_EQ(record.Function.AppPath[129], 0);

  const KeyFunction back = KeyFunctionFromRecord(record);
  EXPECT_EQ(back.FunctionCode, FUNC_DIAL_KEYSTROKE);
  EXPECT_EQ(back.TouchName, std::u16string(99, u't'));
  EXPECT_EQ(back.KeyStroke, std::u16string(49, u'k'));
  EXPECT_EQ(back.AppPath, std::u16string(129, u'p'));
}

TEST(KeyFunctionRecord, ShortTextsRoundTripAndTheRestIsZero) {
  KeyFunction f;
  f.FunctionCode = FUNC_RUN;
  f.TouchName = u"Swipe";
  f.KeyStroke = u"{CTRL}c";
  f.AppPath = u"C:\\Paint.exe";
  const wire::TouchFunction record = KeyFunctionToRecord(f);
  wire::TouchFunction expected;
  // The comparison below covers every byte of the record, so the units after each text must be
  // zero here too. The copies count bytes and leave out the terminator: "Swipe" is 5 units, hence
  // 10.
  std::memset(&expected, 0, sizeof(expected));
  std::memcpy(expected.TouchName, u"Swipe", 10);
  expected.Function.FunctionCode = FUNC_RUN;
  std::memcpy(expected.Function.KeyStroke, u"{CTRL}c", 14);
  std::memcpy(expected.Function.AppPath, u"C:\\Paint.exe", 24);
  EXPECT_EQ(std::memcmp(&record, &expected, sizeof(record)), 0);
  const KeyFunction back = KeyFunctionFromRecord(record);
  EXPECT_EQ(back.TouchName, f.TouchName);
  EXPECT_EQ(back.KeyStroke, f.KeyStroke);
  EXPECT_EQ(back.AppPath, f.AppPath);

  // The plain wire form carries no touch name, so that text does not survive this round trip.
  const KeyFunction plain = KeyFunctionFromWire(KeyFunctionToWire(f));
  EXPECT_EQ(plain.KeyStroke, f.KeyStroke);
  EXPECT_TRUE(plain.TouchName.empty());
}

TEST(KeyFunctionRecord, FieldsWithoutTerminatorAreReadToTheirEnd) {
  wire::TouchFunction record;
  std::memset(&record, 'x', sizeof(record));  // every unit u'\x7878', no NUL anywhere
  record.Function.FunctionCode = 7;
  const KeyFunction f = KeyFunctionFromRecord(record);
  EXPECT_EQ(f.TouchName.size(), 100u);
  EXPECT_EQ(f.KeyStroke.size(), 50u);
  EXPECT_EQ(f.AppPath.size(), 130u);
}

TEST(MonitorSwitch, MovesToTheMonitorAfterTheOneUnderTheCursor) {
  // Logical (first) and physical (second) tables of three monitors side by side.
  const MonitorSpan first[10] = {{0, 0, 5760, 1080, 0},          {0, 0, 1920, 1080, 11},
                                 {1920, 0, 3840, 1080, 22},      {3840, 0, 5760, 1080, 33}};
  const MonitorSpan second[10] = {{0, 0, 5760, 1080, 0},         {0, 0, 1920, 1080, 111},
                                  {1920, 0, 3840, 1080, 222},    {3840, 0, 5760, 1080, 333}};
  MonitorSpan target;
  // Record 0 spans the whole desktop and monitors start at record 1. The cursor is in record 1, so
  // the answer is record 2, and its id 222 instead of 22 shows that it came from the second table.
  ASSERT_TRUE(FindNextMonitor(100, 100, first, second, 3, &target));
  EXPECT_EQ(target.MonitorId, 222u);
  ASSERT_TRUE(FindNextMonitor(4000, 1079, first, second, 3, &target));
  EXPECT_EQ(target.MonitorId, 11u);  // the last monitor wraps to the first table's record 1
  EXPECT_EQ(target.Right, 1920);
  EXPECT_FALSE(FindNextMonitor(5760, 100, first, second, 3, &target));  // right edge is outside
  EXPECT_FALSE(FindNextMonitor(-1, 0, first, second, 3, &target));
  // A count larger than the tables is bounded by them.
  ASSERT_TRUE(FindNextMonitor(100, 100, std::span(first, 3), std::span(second, 3), 9, &target));
  EXPECT_EQ(target.MonitorId, 222u);
  // Three records hold the desktop and two monitors, so x 2000 is on the last one and the search
  // wraps to 11 instead of going on to a record 3.
  ASSERT_TRUE(FindNextMonitor(2000, 100, std::span(first, 3), std::span(second, 3), 9, &target));
  EXPECT_EQ(target.MonitorId, 11u);
}

}  // namespace
}  // namespace corv
