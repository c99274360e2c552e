#include "settings/pages/mapping/core/MonitorConversion.h"

#include <gtest/gtest.h>

#include "tests/settings/pages/mapping/MonitorLayouts.h"

namespace corv {
namespace {

using test::NegativeOrigin;
using test::OneMonitor;
using test::ScaledMonitor;
using test::TwoMonitorSpan;

struct ConversionCase {
  const char* name;
  MonitorLayout layout;
  Rect logical;
  Rect physical;
};

class ConversionTable : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTable, BothWays) {
  const ConversionCase& c = GetParam();
  const LogicalToPhysicalResult forward = LogicalToPhysical(c.layout, c.logical);
  EXPECT_EQ(forward.Physical, c.physical);
  EXPECT_EQ(forward.LegacyMonitor, 0);
  EXPECT_EQ(PhysicalToLogical(c.layout, c.physical), c.logical);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ConversionTable,
    ::testing::Values(
        ConversionCase{"one_monitor", OneMonitor(), {100, 100, 500, 400}, {100, 100, 500, 400}},
        ConversionCase{"one_monitor_whole", OneMonitor(), {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        ConversionCase{"span_corner_by_corner", TwoMonitorSpan(), {1000, 100, 2500, 900}, {1000, 100, 2500, 900}},
        // The whole of a 150 % monitor stays the whole monitor.
        ConversionCase{"scaled_whole_monitor", ScaledMonitor(), {0, 0, 1280, 720}, {0, 0, 1920, 1080}},
        // The origin of a part scales too, relative to the monitor's origin.
        ConversionCase{"scaled_part", ScaledMonitor(), {100, 100, 200, 200}, {150, 150, 300, 300}},
        ConversionCase{"scaled_span", ScaledMonitor(), {1000, 100, 2000, 900}, {1500, 150, 2640, 900}},
        ConversionCase{"unscaled_beside_scaled", ScaledMonitor(), {1300, 10, 3200, 1080}, {1940, 10, 3840, 1080}},
        ConversionCase{"negative_origin", NegativeOrigin(), {-1000, -100, -500, 300}, {-1000, -100, -500, 300}},
        ConversionCase{"negative_origin_span", NegativeOrigin(), {-640, 0, 960, 540}, {-640, 0, 960, 540}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonitorConversion, RectangleStoredWithPhysicalRightEdgeIsReadBack) {
  // Earlier versions kept the right and bottom edges at their physical
  // distance from the monitor's origin, which lies off the logical monitor.
  const MonitorLayout layout = test::MakeLayout({{{0, 0, 1280, 720}, {0, 0, 1920, 1080}}});
  const LogicalToPhysicalResult r = LogicalToPhysical(layout, {0, 0, 1920, 1080});
  EXPECT_EQ(r.Physical, (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(r.LegacyMonitor, 1);
}

TEST(MonitorConversion, CornerOnNoMonitorConvertsToZero) {
  const MonitorLayout layout =
      test::MakeLayout({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, {{1920, 0, 3840, 720}, {1920, 0, 3840, 720}}});
  EXPECT_EQ(LogicalToPhysical(layout, {100, 100, 3000, 1000}).Physical, (Rect{100, 100, 0, 0}));
  EXPECT_EQ(PhysicalToLogical(layout, {3000, 900, 3100, 1000}), (Rect{}));
}

TEST(MonitorConversion, EmptyTablesAndMonitorsWithoutSizeGiveZeros) {
  MonitorLayout empty;
  EXPECT_EQ(LogicalToPhysical(empty, {0, 0, 100, 100}).Physical, (Rect{}));
  EXPECT_EQ(PhysicalToLogical(empty, {0, 0, 100, 100}), (Rect{}));
  MonitorLayout zeroed = OneMonitor();
  zeroed.Logical[1] = {};
  EXPECT_EQ(LogicalToPhysical(zeroed, {0, 0, 0, 0}).Physical, (Rect{}));
  EXPECT_EQ(PhysicalToLogical(zeroed, {0, 0, 100, 100}), (Rect{}));
  EXPECT_FLOAT_EQ(MonitorScale(zeroed, 1), 1.0f);
  MonitorLayout overfull = OneMonitor();
  overfull.Count = 40;  // never read past the table
  EXPECT_EQ(overfull.MonitorCount(), 9);
  EXPECT_EQ(PhysicalMonitorHolding(overfull, {0, 0, 10, 10}), 1);
}

TEST(MonitorConversion, MonitorLookups) {
  const MonitorLayout layout = ScaledMonitor();
  EXPECT_FLOAT_EQ(MonitorScale(layout, 1), 1.5f);
  EXPECT_FLOAT_EQ(MonitorScale(layout, 2), 1.0f);
  EXPECT_EQ(PhysicalMonitorHolding(layout, {1920, 0, 1920, 10}), 1);  // shared edge: the first
  EXPECT_EQ(PhysicalMonitorHolding(layout, {1920, 0, 2000, 10}), 2);
  EXPECT_EQ(PhysicalMonitorHolding(layout, {1900, 0, 2000, 10}), 0);
  EXPECT_EQ(LastLogicalMonitorHolding(layout, {1280, 0, 1280, 10}), 2);
  // By id; a kept rectangle of another monitor does not change which.
  EXPECT_EQ(layout.FindPhysical(102, {}), 2);
  EXPECT_EQ(layout.FindPhysical(102, layout.Physical[1]), 2);
  EXPECT_EQ(layout.FindPhysical(0, {}), 0);
  EXPECT_EQ(layout.FindPhysical(7, layout.Physical[1]), 0);
}

}  // namespace
}  // namespace corv
