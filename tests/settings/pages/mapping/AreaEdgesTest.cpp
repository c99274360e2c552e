/*
 * Follows a typed area edge from text to usable rectangle: the text is parsed to a number, the
 * edge is held to its own side of the desktop or tablet, and the finished area is put in order or
 * refused. The edge clamps look at one side at a time, so an inverted or empty area comes to light
 * when the whole rectangle is tested.
 */
#include "settings/pages/mapping/core/AreaEdges.h"

#include <gtest/gtest.h>

#include <limits>

namespace corv {
namespace {

TEST(AreaEdges, ParseEdge) {
  // Parsing stops at the first character that is no digit, and text without a number gives 0.
  // Values beyond 32 bits saturate.
  const struct {
    const char16_t* text;
    int32_t value;
  } cases[] = {{u"123", 123},       {u"-50", -50}, {u"  7", 7},  {u"+9", 9}, {u"abc", 0}, {u"", 0}, {u"12ab", 12},
               {u"-", 0},           {u"99999999999", std::numeric_limits<int32_t>::max()},
               {u"-99999999999", std::numeric_limits<int32_t>::min()}};
  for (const auto& c : cases) EXPECT_EQ(ParseEdge(c.text), c.value) << std::u16string(c.text).size();
}

TEST(AreaEdges, TypedScreenEdgesStayOnTheDesktop) {
  const Rect d{0, 0, 1920, 1080};
  EXPECT_EQ(ClampScreenEdge(AreaEdge::Left, -50, d), 0);
  EXPECT_EQ(ClampScreenEdge(AreaEdge::Top, -1, d), 0);
  EXPECT_EQ(ClampScreenEdge(AreaEdge::Right, 5000, d), 1920);
  EXPECT_EQ(ClampScreenEdge(AreaEdge::Bottom, 2000, d), 1080);
  EXPECT_EQ(ClampScreenEdge(AreaEdge::Left, 3000, d), 3000);  // the far side is checked on OK
  EXPECT_EQ(ClampScreenEdge(AreaEdge::Left, -2000, {-1280, -200, 1920, 1080}), -1280);
}

TEST(AreaEdges, TypedTabletEdgesStayOnTheTablet) {
  // A negative right or bottom edge becomes the full size, not 0.
  EXPECT_EQ(ClampTabletEdge(AreaEdge::Bottom, -5, 10000, 8000), 8000);
  EXPECT_EQ(ClampTabletEdge(AreaEdge::Right, 12000, 10000, 8000), 10000);
  EXPECT_EQ(ClampTabletEdge(AreaEdge::Right, -1, 10000, 8000), 10000);
  EXPECT_EQ(ClampTabletEdge(AreaEdge::Left, -3, 10000, 8000), 0);
  EXPECT_EQ(ClampTabletEdge(AreaEdge::Top, 50, 10000, 8000), 50);
}

TEST(AreaEdges, InvertedAreasAreOrderedAndEmptyOnesRefused) {
  EXPECT_EQ(UsableArea({10, 10, 5, 20}), (Rect{5, 10, 10, 20}));
  EXPECT_EQ(UsableArea({10, 30, 20, 20}), (Rect{10, 20, 20, 30}));
  EXPECT_FALSE(UsableArea({10, 10, 10, 20}));
  EXPECT_FALSE(UsableArea({10, 10, 20, 10}));
  EXPECT_FALSE(UsableArea({}));
  EXPECT_EQ(UsableTabletArea({-5, 0, 20000, 8000}, 10000, 8000), (Rect{0, 0, 10000, 8000}));
  EXPECT_EQ(UsableTabletArea({9000, 6000, 1000, 800}, 10000, 8000), (Rect{1000, 800, 9000, 6000}));
  // Clipped to width 10000, the span 12000 to 15000 has nothing left.
  EXPECT_FALSE(UsableTabletArea({12000, 0, 15000, 10}, 10000, 8000));
  EXPECT_FALSE(UsableTabletArea({0, 0, 100, 100}, 0, 0));  // a tablet that reported no size
}

}  // namespace
}  // namespace corv
