#include "settings/pages/mapping/core/MonitorConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/settings/pages/mapping/MonitorLayouts.h"

namespace corv {
namespace {

using test::NegativeOrigin;
using test::OneMonitor;
using test::ScaledBesideTaller;
using test::ScaledMonitor;
using test::TwoMonitorSpan;

struct ConversionCase {
  const char* name;
  MonitorLayout layout;
  Rect logical;
  Rect physical;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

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
        ConversionCase{"negative_origin_span", NegativeOrigin(), {-640, 0, 960, 540}, {-640, 0, 960, 540}},
        // A corner in the empty strip below the scaled primary scales with
        // it from its origin; one in the strip nearer the unscaled monitor
        // keeps its distance from that monitor.
        ConversionCase{"scaled_strip_top_left", ScaledBesideTaller(), {500, 750, 2000, 1150}, {750, 1125, 2640, 1150}},
        ConversionCase{"scaled_strip_bottom_right_by_unscaled", ScaledBesideTaller(), {100, 100, 1260, 1190},
                       {150, 150, 1900, 1190}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without scaling both conversions are the identity on every arrangement of
// monitors, also for corners that no monitor holds.
ConversionCase Unchanged(const char* name, const MonitorLayout& layout, const Rect& rect) {
  return {name, layout, rect, rect};
}

INSTANTIATE_TEST_SUITE_P(
    Desks, ConversionTable,
    ::testing::Values(
        Unchanged("left_inside_monitor2", test::SecondLeft(), {-1000, 100, -500, 600}),
        Unchanged("left_on_the_shared_edge", test::SecondLeft(), {-500, 100, 0, 600}),
        Unchanged("left_across_the_shared_edge", test::SecondLeft(), {-640, 0, 960, 540}),
        Unchanged("left_whole_desktop", test::SecondLeft(), {-1280, 0, 1920, 1080}),
        Unchanged("left_bottom_typed_as_the_desktop_bottom", test::SecondLeft(), {-1000, 524, -500, 1080}),
        Unchanged("left_top_left_in_the_strip", test::SecondLeft(), {-600, 1050, 1000, 1080}),
        Unchanged("left_wholly_in_the_strip", test::SecondLeft(), {-1200, 1030, -100, 1075}),
        Unchanged("above_whole_desktop", test::SecondAbove(), {0, -1024, 1920, 1080}),
        Unchanged("above_on_the_shared_edge", test::SecondAbove(), {200, 0, 600, 400}),
        Unchanged("above_top_left_in_the_strip", test::SecondAbove(), {1500, -500, 1900, 500}),
        Unchanged("above_bottom_right_in_the_strip", test::SecondAbove(), {100, -900, 1600, -100}),
        Unchanged("right_whole_desktop", test::PrimaryOnTheRight(), {-1920, 0, 1280, 1080}),
        Unchanged("right_across_the_shared_edge", test::PrimaryOnTheRight(), {-960, 0, 640, 512}),
        Unchanged("right_bottom_in_the_strip", test::PrimaryOnTheRight(), {500, 600, 1200, 1080}),
        Unchanged("right_wholly_in_the_strip", test::PrimaryOnTheRight(), {100, 1030, 1200, 1075}),
        Unchanged("bottom_whole_desktop", test::AlignedAtTheBottom(), {-1280, 0, 1920, 1080}),
        Unchanged("bottom_whole_monitor2", test::AlignedAtTheBottom(), {-1280, 56, 0, 1080}),
        Unchanged("bottom_top_at_the_desktop_top", test::AlignedAtTheBottom(), {-1000, 0, -500, 556}),
        Unchanged("bottom_top_left_in_the_corner", test::AlignedAtTheBottom(), {-1000, 20, -500, 556}),
        Unchanged("bottom_wholly_in_the_corner", test::AlignedAtTheBottom(), {-1200, 5, -100, 50}),
        Unchanged("different_heights_side_by_side", test::Unscaled({0, 0, 1920, 1080}, {1920, 0, 3840, 720}),
                  {100, 100, 3000, 1000})),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonitorConversion, RectangleStoredWithPhysicalRightEdgeIsReadBack) {
  // Earlier versions kept the right and bottom edges at their physical
  // distance from the monitor's origin, which lies off the logical monitor.
  const MonitorLayout layout = test::MakeLayout({{{0, 0, 1280, 720}, {0, 0, 1920, 1080}}});
  const LogicalToPhysicalResult r = LogicalToPhysical(layout, {0, 0, 1920, 1080});
  EXPECT_EQ(r.Physical, (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(r.LegacyMonitor, 1);
}

// A corner on no monitor converts with the nearest monitor's scale and
// origin, in either space.
TEST(MonitorConversion, CornerOnNoMonitorScalesWithTheNearest) {
  const MonitorLayout layout = ScaledBesideTaller();
  const LogicalToPhysicalResult forward = LogicalToPhysical(layout, {100, 100, 600, 1100});
  EXPECT_EQ(forward.Physical, (Rect{150, 150, 900, 1650}));
  EXPECT_EQ(forward.LegacyMonitor, 0);
  EXPECT_EQ(PhysicalToLogical(layout, {150, 150, 900, 1150}), (Rect{100, 100, 600, 766}));
}

// A stored rectangle may put its corners anywhere: they convert without
// overflow and are held within 32 bits.
TEST(MonitorConversion, FarCornersStayWithin32Bits) {
  const Rect far{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
  EXPECT_EQ(LogicalToPhysical(NegativeOrigin(), far).Physical, far);
  EXPECT_EQ(PhysicalToLogical(NegativeOrigin(), far), far);
  const Rect all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  EXPECT_EQ(LogicalToPhysical(ScaledBesideTaller(), all).Physical, all);
  EXPECT_EQ(PhysicalToLogical(ScaledBesideTaller(), all), (Rect{-1431655765, -1431655765, INT32_MAX - 640, INT32_MAX}));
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
