#include "settings/pages/mapping/core/WorkAreaCapture.h"

#include <gtest/gtest.h>

namespace corv {
namespace {

using Line = CaptureStatusLine;

TEST(WorkAreaCapture, TwoTapsThenNothing) {
  WorkAreaCapture capture;
  EXPECT_EQ(capture.Begin(), Line::AskFirstCorner);
  EXPECT_TRUE(capture.Capturing());
  WorkAreaCapture::PointStep step = capture.OnPointTaken();
  EXPECT_EQ(step.status, Line::AskSecondCorner);
  EXPECT_FALSE(step.fetchPoints);
  step = capture.OnPointTaken();
  EXPECT_EQ(step.status, Line::Cleared);
  EXPECT_TRUE(step.fetchPoints);
  EXPECT_FALSE(capture.Capturing());
  step = capture.OnPointTaken();  // a third tap
  EXPECT_EQ(step.status, Line::Unchanged);
  EXPECT_FALSE(step.fetchPoints);
  EXPECT_FALSE(capture.End());  // the second tap ended it in the service
  EXPECT_EQ(capture.Begin(), Line::AskFirstCorner);  // a new capture starts over
  EXPECT_EQ(capture.Step(), 0);
}

TEST(WorkAreaCapture, TapsWithoutCaptureAreIgnored) {
  WorkAreaCapture capture;
  EXPECT_EQ(capture.OnPointTaken().status, Line::Unchanged);
  EXPECT_EQ(capture.OnPointTaken().status, Line::Unchanged);
  EXPECT_EQ(capture.Step(), 0);
  EXPECT_FALSE(capture.End());
  capture.Begin();
  EXPECT_TRUE(capture.End());  // OK or Cancel during a capture ends it
  EXPECT_EQ(capture.OnPointTaken().status, Line::Unchanged);
}

TEST(WorkAreaCapture, AreaFromTaps) {
  EXPECT_EQ(WorkAreaCapture::AreaFromTaps({1000, 800}, {9000, 6000}, 10000, 8000, false),
            (Rect{1000, 800, 9000, 6000}));
  EXPECT_FALSE(WorkAreaCapture::AreaFromTaps({9000, 800}, {1000, 6000}, 10000, 8000, false));
  EXPECT_FALSE(WorkAreaCapture::AreaFromTaps({1000, 800}, {1000, 6000}, 10000, 8000, false));
  // Left hand: the user's top-left corner is the service's bottom-right.
  EXPECT_EQ(WorkAreaCapture::AreaFromTaps({9000, 7200}, {1000, 2000}, 10000, 8000, true),
            (Rect{1000, 800, 9000, 6000}));
  EXPECT_FALSE(WorkAreaCapture::AreaFromTaps({1000, 800}, {9000, 6000}, 10000, 8000, true));
}

}  // namespace
}  // namespace corv
