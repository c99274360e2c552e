/*
 * Checks the arithmetic behind a resizable selection rectangle: which handle a point hits, where
 * the handles lie and how a drag changes the edges. The parts build on each other, as a hit test
 * yields the handle that a drag then takes together with the distance moved. All of it works on
 * plain rectangles and points, so no window is involved.
 */
#include "settings/core/TrackerGeometry.h"

#include <gtest/gtest.h>

using namespace corv;

namespace {
// Right and bottom are exclusive: x = 299 is still a hit and x = 300 is not.
const Rect kBox{100, 100, 300, 200};
constexpr int32_t kHandle = 6;
constexpr uint32_t kStyle = solidLine | resizeInside;
}  // namespace

TEST(TrackerGeometry, HitTestFindsHandlesInsideAndNothing) {
  const struct {
    Point p;
    TrackerHit hit;
  } cases[] = {
      {{100, 100}, hitTopLeft},     {{105, 105}, hitTopLeft},
      {{299, 100}, hitTopRight},    {{299, 199}, hitBottomRight},
      {{100, 199}, hitBottomLeft},  {{200, 101}, hitTop},
      {{299, 150}, hitRight},       {{200, 198}, hitBottom},
      {{101, 150}, hitLeft},        {{150, 150}, hitMiddle},
      {{300, 150}, hitNothing},     {{99, 150}, hitNothing},
      {{150, 200}, hitNothing},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TrackerHitTest(kBox, c.p, kHandle, kStyle), c.hit) << c.p.x << "," << c.p.y;
}

// Left and right, and top and bottom, are swapped here. The hit is judged on the ordered
// rectangle, so its upper-left corner still counts as top left.
TEST(TrackerGeometry, InvertedRectangleHitsLikeItsNormalForm) {
  const Rect inverted{300, 200, 100, 100};
  EXPECT_EQ(TrackerHitTest(inverted, {101, 101}, kHandle, kStyle), hitTopLeft);
  EXPECT_EQ(TrackerHitTest(inverted, {150, 150}, kHandle, kStyle), hitMiddle);
}

// The low four bits of the mask are the corners and the next four the middles of the sides. Sides
// of 20 are too short for middle handles of size 6.
TEST(TrackerGeometry, SmallRectangleHasOnlyCornerHandles) {
  EXPECT_EQ(TrackerHandleMask(Rect{0, 0, 20, 20}, kHandle), 0x0Fu);
  EXPECT_EQ(TrackerHandleMask(kBox, kHandle), 0xFFu);
  // A narrow side loses its middle handle: the middle of it is inside.
  EXPECT_EQ(TrackerHitTest(Rect{0, 0, 20, 200}, {10, 1}, kHandle, kStyle), hitMiddle);
}

// Without a resize style there are no handles, so even a corner point counts as the inside.
TEST(TrackerGeometry, WithoutResizeStyleOnlyMiddleHits) {
  EXPECT_EQ(TrackerHitTest(kBox, {100, 100}, kHandle, solidLine), hitMiddle);
}

// An outside handle ends where the box begins, 100 - 6 = 94 to 100; an inside one lies within it,
// 300 - 6 = 294 to 300.
TEST(TrackerGeometry, OutsideHandlesLieBeyondTheEdges) {
  EXPECT_EQ(TrackerHandleRect(kBox, hitTopLeft, kHandle, resizeOutside), (Rect{94, 94, 100, 100}));
  EXPECT_EQ(TrackerHandleRect(kBox, hitBottomRight, kHandle, resizeInside), (Rect{294, 194, 300, 200}));
}

// The middle moves all four edges and keeps the size, a corner moves two, and a side moves one and
// ignores the other axis: dragging the right side by (10, -20) only turns 300 into 310.
TEST(TrackerGeometry, DragMovesTheEdgesOfTheHandle) {
  const Point d{10, -20};
  EXPECT_EQ(TrackerDragRect(kBox, hitMiddle, d, true), (Rect{110, 80, 310, 180}));
  EXPECT_EQ(TrackerDragRect(kBox, hitTopLeft, d, true), (Rect{110, 80, 300, 200}));
  EXPECT_EQ(TrackerDragRect(kBox, hitRight, d, true), (Rect{100, 100, 310, 200}));
  EXPECT_EQ(TrackerDragRect(kBox, hitBottom, d, true), (Rect{100, 100, 300, 180}));
}

// The left edge would go to 100 + 250 = 350, past the right edge at 300. When inverting is not
// allowed it stops at 300, leaving a rectangle of width 0.
TEST(TrackerGeometry, DragPastTheOppositeEdgeInvertsOnlyWhenAllowed) {
  EXPECT_EQ(TrackerDragRect(kBox, hitLeft, {250, 0}, true), (Rect{350, 100, 300, 200}));
  EXPECT_EQ(TrackerDragRect(kBox, hitLeft, {250, 0}, false), (Rect{300, 100, 300, 200}));
}
