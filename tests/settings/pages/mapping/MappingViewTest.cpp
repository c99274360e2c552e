/*
 * Checks the pure calculations behind the mapping page, with made-up desktops and no window. A
 * stored mapping, given as a screen id plus a logical rectangle, goes through ViewOfScreenMap,
 * which yields the menu command to check and the frame as fractions of the physical desktop.
 * ChooseScreenMap goes the other way, from a command to the id and rectangle to store, and one
 * test feeds its result back into the view to show that the two agree. ViewOfWorkArea is checked
 * in the same manner for the tablet side, and the last test covers picture ids, bounds and shift
 * by vendor, product and hand.
 */
#include "settings/pages/mapping/core/MappingView.h"

#include <gtest/gtest.h>

#include "settings/pages/mapping/core/MappingPictures.h"
#include "shared/core/SettingsLink.h"
#include "tests/settings/pages/mapping/MonitorLayouts.h"

namespace corv {
namespace {

// Compares with a tolerance of a few float steps, because the fractions come from divisions such
// as 1024 / 1080 that have no exact float value.
void ExpectFractions(const AreaFractions& f, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(f.x, x);
  EXPECT_FLOAT_EQ(f.y, y);
  EXPECT_FLOAT_EQ(f.w, w);
  EXPECT_FLOAT_EQ(f.h, h);
}

TEST(MappingView, ScreenMapPreviewFollowsScreenId) {
  const MonitorLayout layout = test::ScaledMonitor();  // physical desktop 3840 x 1080
  // The rectangle is deliberately unrelated to the desktop: with SCREEN_MAP_ALL it must have no
  // influence on the frame.
  ScreenMapView v = ViewOfScreenMap(SCREEN_MAP_ALL, {5, 5, 10, 10}, layout);
  EXPECT_EQ(v.checkedCommand, kMapAllCommand);
  ExpectFractions(v.fractions, 0, 0, 1, 1);
  // The logical rectangle has to be converted before dividing: 1280 becomes 1920 physical pixels,
  // and 1920 / 3840 is 0.5. Dividing in logical units would give 1280 / 3200 = 0.4.
  v = ViewOfScreenMap(SCREEN_MAP_PART, {0, 0, 1280, 720}, layout);  // the scaled monitor, logical
  EXPECT_EQ(v.checkedCommand, kMapPartCommand);
  ExpectFractions(v.fractions, 0, 0, 0.5f, 1);
  // MakeLayout numbers its monitors from 101, so 102 is the second one. An empty rectangle is
  // enough here, since the id is unique.
  v = ViewOfScreenMap(102, {}, layout);
  EXPECT_EQ(v.checkedCommand, kMapPartCommand + 2);
  ExpectFractions(v.fractions, 0.5f, 0, 0.5f, 1);
  v = ViewOfScreenMap(0x1234, {}, layout);  // a monitor that is gone
  // Command 0 means that no item is checked; the frame falls back to the whole desktop.
  EXPECT_EQ(v.checkedCommand, 0u);
  ExpectFractions(v.fractions, 0, 0, 1, 1);
}

// The page's frame covers the mapped part of the physical desktop on every
// arrangement of monitors, also where a corner lies in an empty strip.
TEST(MappingView, FrameOfAPartOnEveryArrangement) {
  const struct {
    const char* what;
    MonitorLayout layout;
    Rect mapped;    // logical
    Rect physical;  // what the frame covers
  } cases[] = {
      {"left: whole desktop", test::SecondLeft(), {-1280, 0, 1920, 1080}, {-1280, 0, 1920, 1080}},
      {"left: bottom in the strip", test::SecondLeft(), {-1000, 524, -500, 1080}, {-1000, 524, -500, 1080}},
      {"above: whole desktop", test::SecondAbove(), {0, -1024, 1920, 1080}, {0, -1024, 1920, 1080}},
      {"above: top-left in the strip", test::SecondAbove(), {1500, -500, 1900, 500}, {1500, -500, 1900, 500}},
      {"primary right: whole desktop", test::PrimaryOnTheRight(), {-1920, 0, 1280, 1080}, {-1920, 0, 1280, 1080}},
      {"primary right: on the shared edge", test::PrimaryOnTheRight(), {-500, 100, 0, 600}, {-500, 100, 0, 600}},
      {"bottom: top-left in the corner", test::AlignedAtTheBottom(), {-1000, 20, -500, 556}, {-1000, 20, -500, 556}},
      {"bottom: whole desktop", test::AlignedAtTheBottom(), {-1280, 0, 1920, 1080}, {-1280, 0, 1920, 1080}},
      {"scaled: top-left in the strip", test::ScaledBesideTaller(), {500, 750, 2000, 1150}, {750, 1125, 2640, 1150}},
  };
  // In the scaled row the top-left scales by 1.5 to (750, 1125), while the right edge lies on the
  // unscaled monitor and moves with its origin: 2000 - 1280 + 1920 = 2640.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenMapView v = ViewOfScreenMap(SCREEN_MAP_PART, c.mapped, c.layout);
    EXPECT_EQ(v.checkedCommand, kMapPartCommand);
    const Rect& d = c.layout.Desktop();
    const float width = static_cast<float>(d.Width()), height = static_cast<float>(d.Height());
    // Fractions count from the desktop's own corner, which may be negative: a left edge of -1000
    // on a desktop from -1280 to 1920 gives 280 / 3200 = 0.0875.
    ExpectFractions(v.fractions, (c.physical.left - d.left) / width, (c.physical.top - d.top) / height,
                    c.physical.Width() / width, c.physical.Height() / height);
  }
}

// Monitors of one model share their id: the rectangle kept with the mapping
// says which of them is meant. Where the ids differ the id alone decides,
// whatever rectangle is kept.
TEST(MappingView, MappedRectangleTellsMonitorsOfOneModelApart) {
  const MonitorLayout oneModel = test::TwoMonitorsOfOneModel();  // physical desktop 3200 x 1080
  const MonitorLayout twoModels = test::TwoMonitorSpan();        // ids 101, 102
  const struct {
    const char* what;
    // Held by reference, so both layouts must be declared before the table and outlive it.
    const MonitorLayout& layout;
    uint32_t screenId;
    Rect mapped;
    uint32_t checked;
    AreaFractions fractions;
  } cases[] = {
      {"second of one model", oneModel, test::kOneModelId, {1920, 0, 3200, 1024}, kMapPartCommand + 2,
       {0.6f, 0, 0.4f, 1024.0f / 1080}},
      {"first of one model", oneModel, test::kOneModelId, {0, 0, 1920, 1080}, kMapPartCommand + 1, {0, 0, 0.6f, 1}},
      {"a rectangle of neither", oneModel, test::kOneModelId, {1920, 0, 3000, 1000}, kMapPartCommand + 1,
       {0, 0, 0.6f, 1}},
      {"id of the second, rectangle of the first", twoModels, 102, {0, 0, 1920, 1080}, kMapPartCommand + 2,
       {0.5f, 0, 0.5f, 1}},
      {"id of the first, rectangle of the second", twoModels, 101, {1920, 0, 3840, 1080}, kMapPartCommand + 1,
       {0, 0, 0.5f, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // When the id is shared and the rectangle matches neither monitor exactly, the first one with
    // that id is taken.
    const ScreenMapView v = ViewOfScreenMap(c.screenId, c.mapped, c.layout);
    EXPECT_EQ(v.checkedCommand, c.checked);
    ExpectFractions(v.fractions, c.fractions.x, c.fractions.y, c.fractions.w, c.fractions.h);
  }
  // What choosing a monitor stores is what shows it again.
  for (uint32_t n : {1u, 2u}) {
    ScreenMapChoice choice;
    ASSERT_TRUE(ChooseScreenMap(kMapPartCommand + n, oneModel, choice));
    // Both choices carry the same id, so this holds only if the choice also stores the monitor's
    // own rectangle.
    EXPECT_EQ(ViewOfScreenMap(choice.screenId, choice.mapped, oneModel).checkedCommand, kMapPartCommand + n);
  }
}

TEST(MappingView, NoMonitorsShowTheWholeFrame) {
  const MonitorLayout empty;
  // A desktop without size would make the fractions divide by zero; the expected answer is the
  // full frame instead.
  ScreenMapView v = ViewOfScreenMap(SCREEN_MAP_PART, {0, 0, 100, 100}, empty);
  ExpectFractions(v.fractions, 0, 0, 1, 1);
  const WorkAreaView w = ViewOfWorkArea({0, 0, 0, 0}, 0, 0);  // zeroed core info
  ExpectFractions(w.fractions, 0, 0, 1, 1);
  EXPECT_EQ(w.checkedCommand, kWholeTabletCommand);
}

TEST(MappingView, WorkAreaItem) {
  WorkAreaView w = ViewOfWorkArea({0, 0, 10000, 8000}, 10000, 8000);
  EXPECT_EQ(w.checkedCommand, kWholeTabletCommand);
  ExpectFractions(w.fractions, 0, 0, 1, 1);
  w = ViewOfWorkArea({0, 0, 5000, 8000}, 10000, 8000);
  EXPECT_EQ(w.checkedCommand, kPartTabletCommand);
  ExpectFractions(w.fractions, 0, 0, 0.5f, 1);
}

TEST(MappingView, ScreenMapChoices) {
  const MonitorLayout layout = test::TwoMonitorSpan();
  ScreenMapChoice c;
  ASSERT_TRUE(ChooseScreenMap(kMapAllCommand, layout, c));
  EXPECT_EQ(c.screenId, SCREEN_MAP_ALL);
  EXPECT_EQ(c.mapped, (Rect{0, 0, 3840, 1080}));
  ASSERT_TRUE(ChooseScreenMap(kMapPartCommand + 2, layout, c));
  EXPECT_EQ(c.screenId, 102u);
  EXPECT_EQ(c.mapped, (Rect{1920, 0, 3840, 1080}));
  // Monitor items count from kMapPartCommand + 1 up to the number of monitors. Both 3 on a
  // two-monitor layout and the bare part command, which names no monitor, are refused.
  EXPECT_FALSE(ChooseScreenMap(kMapPartCommand + 3, layout, c));
  EXPECT_FALSE(ChooseScreenMap(kMapPartCommand, layout, c));
  EXPECT_FALSE(ChooseScreenMap(32816, MonitorLayout{}, c));
}

TEST(MappingPictures, ByModelAndHand) {
  const struct {
    uint16_t vendor, product;
    bool left;
    uint32_t device, tablet;
  } cases[] = {{0x6A2E, 0x1001, false, 305, 307}, {0x6A2E, 0x1001, true, 306, 308}, {0x1234, 0x1001, false, 220, 230},
               {0x6A1D, 2, false, 224, 225},      {0x6A1D, 2, true, 239, 242},      {0, 0x47, true, 235, 236},
               {0, 0x1004, false, 295, 0},        {0, 0x1005, true, 294, 0},        {0, 7, false, 0, 0}};
  // The vendor matters as well as the product: 0x1001 gives 305 under 0x6A2E but 220 under 0x1234.
  // An id of 0 is the expected result for product 7, which has neither picture.
  for (const auto& c : cases) {
    EXPECT_EQ(DevicePictureId(c.vendor, c.product, c.left), c.device) << c.product;
    EXPECT_EQ(TabletPictureId(c.vendor, c.product, c.left), c.tablet) << c.product;
  }
  const Rect client{0, 0, 300, 200};
  // The bounds may reach past the client area: for product 1 the right edge is 300 + 20 and the
  // bottom 200 + 10.
  EXPECT_EQ(TabletPictureBounds(0x6A1D, 1, client), (Rect{5, -5, 320, 210}));
  EXPECT_EQ(TabletPictureBounds(0x6A1D, 5, client), (Rect{5, -5, 325, 205}));
  EXPECT_EQ(TabletPictureBounds(0x6A1D, 8, client), (Rect{10, -5, 315, 205}));
  EXPECT_EQ(TabletPictureBounds(0x6A1D, 2, client), client);
  EXPECT_EQ(TabletPictureBounds(0x6A2E, 1, client), client);
  // 8 pixels on the design screen, scaled with the page on others.
  EXPECT_EQ(DevicePictureShift(0x1005, {1440, 900}), 8);
  // The shift follows the screen's width and drops the remainder: 8 * 1920 / 1440 is 10.67, giving
  // 10, and 8 * 1280 / 1440 is 7.11, giving 7.
  EXPECT_EQ(DevicePictureShift(0x1005, {1920, 1080}), 10);
  EXPECT_EQ(DevicePictureShift(0x1005, {1280, 1024}), 7);
  EXPECT_EQ(DevicePictureShift(0x1004, {1920, 1080}), 0);
}

}  // namespace
}  // namespace corv
