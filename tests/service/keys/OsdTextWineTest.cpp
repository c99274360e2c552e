// On-screen texts reach a real "MsgDisplay" window of another process by
// WM_COPYDATA, and a hung message bar does not hold the sender.
#include <gtest/gtest.h>

#include <cstdio>

#include "service/keys/OsdText.h"
#include "tests/service/keys/MessageBarProcess.h"
#include "tests/service/keys/TestWindow.h"

namespace corv {
namespace {

using test::MessageBarProcess;
using test::PumpUntil;

TEST(OsdText, DeliveredByCopyDataWithItsTerminator) {
  EXPECT_FALSE(SendOsdText(u"penmode"));  // no message bar yet
  MessageBarProcess bar(false);
  ASSERT_NE(FindWindowW(L"MsgDisplay", nullptr), nullptr);
  EXPECT_TRUE(SendOsdText(u"erasemode"));
  EXPECT_TRUE(SendOsdText(u"{CTRL}z&{CTRL}\u00e4"));
  EXPECT_TRUE(SendOsdText(u""));
  // text|dwData|cbData (two bytes a unit, terminator included)
  EXPECT_EQ(bar.Log(), "erasemode|0|20\n{CTRL}z&{CTRL}\xc3\xa4|0|32\n|0|2\n");
}

TEST(OsdText, AHungMessageBarDoesNotStallTheSender) {
  MessageBarProcess bar(true);
  ASSERT_NE(FindWindowW(L"MsgDisplay", nullptr), nullptr);
  const DWORD start = GetTickCount();
  EXPECT_FALSE(SendOsdText(u"wheel"));
  EXPECT_LT(GetTickCount() - start, 2000u);
}

}  // namespace
}  // namespace corv
