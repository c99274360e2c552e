/*
 * Checks the scaling between a space (desktop or tablet) and its thumbnail in both directions, and
 * the limits that hold a tracker on that thumbnail. Positions scale from the source rectangle's
 * own origin, so a desktop with negative coordinates follows the same arithmetic. The tracker's
 * lower limit is passed in separately from the thumbnail, and MonitorLowerLimit derives such a
 * limit from a monitor's place on the desktop.
 */
#include "settings/pages/mapping/core/AreaThumbnail.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corv {
namespace {

const Rect kThumb{10, 20, 202, 128};  // 192 x 108

TEST(AreaThumbnail, ForwardAndInverseMappings) {
  const Rect desktop{0, 0, 1920, 1080};
  // The scale is one tenth: x 960 becomes 10 + 96 = 106 and y 540 becomes 20 + 54 = 74.
  EXPECT_EQ(AreaToThumbnail({960, 540, 1920, 1080}, desktop, kThumb), (Rect{106, 74, 202, 128}));
  EXPECT_EQ(AreaToThumbnail(desktop, desktop, kThumb), kThumb);
  EXPECT_EQ(ThumbnailToArea({106, 74, 202, 128}, kThumb, desktop), (Rect{960, 540, 1920, 1080}));
  // Inverted areas come out with their edges in order.
  EXPECT_EQ(AreaToThumbnail({1920, 1080, 960, 540}, desktop, kThumb), (Rect{106, 74, 202, 128}));

  const Rect negative{-1280, -200, 1920, 1080};  // 3200 x 1280
  const Rect thumb{0, 0, 320, 128};
  // Offsets count from the desktop's corner: x 0 lies 1280 of 3200 units in, giving 128 of 320,
  // and y 0 lies 200 of 1280 in, giving 20 of 128.
  EXPECT_EQ(AreaToThumbnail({0, 0, 1920, 1080}, negative, thumb), (Rect{128, 20, 320, 128}));
  EXPECT_EQ(ThumbnailToArea({128, 20, 320, 128}, thumb, negative), (Rect{0, 0, 1920, 1080}));

  const Rect tablet{0, 0, 10000, 8000};
  const Rect area{1000, 800, 9000, 6000};
  EXPECT_EQ(AreaToThumbnail(area, tablet, {0, 0, 200, 160}), (Rect{20, 16, 180, 120}));
  EXPECT_EQ(ThumbnailToArea({20, 16, 180, 120}, {0, 0, 200, 160}, tablet), area);
}

TEST(AreaThumbnail, SpaceOrThumbnailWithoutSizeShowsTheWhole) {
  const AreaFractions f = FractionsOf({5, 5, 10, 10}, {0, 0, 0, 0});
  EXPECT_EQ(f.x, 0.0f);
  EXPECT_EQ(f.y, 0.0f);
  EXPECT_EQ(f.w, 1.0f);
  EXPECT_EQ(f.h, 1.0f);
  EXPECT_EQ(AreaToThumbnail({1, 2, 3, 4}, {0, 0, 0, 0}, kThumb), kThumb);
  // One missing dimension is enough for the whole thumbnail, even though the width of 100 could be
  // scaled.
  EXPECT_EQ(AreaToThumbnail({1, 2, 3, 4}, {0, 0, 100, 0}, kThumb), kThumb);
  EXPECT_EQ(ThumbnailToArea({1, 2, 3, 4}, {5, 5, 5, 5}, {0, 0, 1920, 1080}), (Rect{0, 0, 1920, 1080}));
  const AreaFractions g = FractionsOf({0, 0, 10, 10}, {0, 0, 20, 20});
  EXPECT_TRUE(std::isfinite(g.x) && std::isfinite(g.w));
}

struct ClampCase {
  const char* name;
  Rect tracker;
  // Lowest bottom edge allowed, in thumbnail coordinates; 128 is the bottom of kThumb itself.
  int32_t limit;
  Rect held;
};

class TrackerClamps : public ::testing::TestWithParam<ClampCase> {};

TEST_P(TrackerClamps, HeldOnTheThumbnail) {
  const ClampCase& c = GetParam();
  EXPECT_EQ(ClampTrackerToThumbnail(c.tracker, kThumb, c.limit), c.held);
}

// A tracker partly outside is cut at the border and shrinks; one wholly outside moves in with its
// size kept. For example, 200 to 240 is 40 high and lands at 88 to 128. The case names become test
// names, so they must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackerClamps,
    ::testing::Values(ClampCase{"inside", {50, 40, 100, 60}, 128, {50, 40, 100, 60}},
                      ClampCase{"wholly_above_moves_down", {50, -60, 100, -10}, 128, {50, 20, 100, 70}},
                      ClampCase{"top_sticks_out", {50, 0, 100, 60}, 128, {50, 20, 100, 60}},
                      ClampCase{"wholly_below_moves_up", {50, 200, 100, 240}, 128, {50, 88, 100, 128}},
                      ClampCase{"bottom_sticks_out", {50, 100, 100, 150}, 128, {50, 100, 100, 128}},
                      ClampCase{"right_sticks_out", {180, 30, 250, 60}, 128, {180, 30, 202, 60}},
                      ClampCase{"wholly_right_moves_left", {220, 30, 260, 60}, 128, {162, 30, 202, 60}},
                      ClampCase{"left_sticks_out", {0, 30, 50, 60}, 128, {10, 30, 50, 60}},
                      ClampCase{"wholly_left_moves_right", {-50, 30, -10, 60}, 128, {10, 30, 50, 60}},
                      ClampCase{"monitor_lower_limit", {50, 60, 100, 120}, 100, {50, 60, 100, 100}},
                      ClampCase{"inverted_is_normalised", {100, 60, 50, 40}, 128, {50, 40, 100, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

// The tracker's bottom stops at the monitor's bottom edge on the thumbnail,
// wherever the monitor stands on the desktop.
TEST(AreaThumbnail, MonitorLowerLimit) {
  // The monitor's bottom is measured from the desktop's top and a fraction rounds up: 1024 of 1080
  // gives 20 + 102.4, so 123. A desktop without height gives the thumbnail's bottom.
  const struct {
    const char* what;
    Rect monitor, desktop;
    int32_t limit;
  } cases[] = {
      {"half height at the top", {0, 0, 960, 540}, {0, 0, 1920, 1080}, 74},
      {"full height", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 128},
      {"desktop without height", {0, 0, 960, 540}, {0, 0, 1920, 0}, 128},
      {"shorter, aligned at the bottom", {-1280, 56, 0, 1080}, {-1280, 0, 1920, 1080}, 128},
      {"shorter, aligned at the top", {-1280, 0, 0, 1024}, {-1280, 0, 1920, 1080}, 123},
      {"primary below another", {0, 0, 1920, 1080}, {0, -1024, 1920, 1080}, 128},
      {"above the primary", {0, -1024, 1280, 0}, {0, -1024, 1920, 1080}, 73},
  };
  for (const auto& c : cases) EXPECT_EQ(MonitorLowerLimit(kThumb, c.monitor, c.desktop), c.limit) << c.what;
}

}  // namespace
}  // namespace corv
