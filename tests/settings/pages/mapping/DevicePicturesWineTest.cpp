// The device pictures against the rectangles that the tracker and the red
// lines use, under Wine: each picture is read back from the program's own
// resources and placed the way the part-of-tablet dialog and the mapping page
// draw it into their picture controls; its active area (a tablet's surface
// colour, a pen display's blue screen, filled edge to edge) must fall on the
// area control (1135 in the dialog, 1065 on the page), and the whole device
// must fit the control, in both hands and for every model with a picture.
// Screenshots of both places in both hands are saved for a look.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "settings/core/DeviceMirror.h"
#include "settings/core/DeviceView.h"
#include "settings/pages/mapping/DesktopLayout.h"
#include "settings/pages/mapping/MapSettingDlg.h"
#include "settings/pages/mapping/WorkAreaSettingDlg.h"
#include "settings/pages/mapping/core/MappingPictures.h"
#include "settings/ui/BitmapImage.h"
#include "settings/ui/Screen.h"
#include "service/device/core/TabletModels.h"
#include "settings/ui/skin/PngResource.h"
#include "tests/settings/pages/PageTestKit.h"
#include "tests/settings/pages/mapping/MappingTestHost.h"
#include "tests/settings/ui/WineUiEnvironment.h"

namespace corv {
namespace {

using test::kTablet;

std::string NameOf(const TabletModel& model, bool leftHanded) {
  char name[32];
  snprintf(name, sizeof name, "%04X-%04X-%s", model.VendorId, model.ProductId, leftHanded ? "left" : "right");
  return name;
}

bool Near(uint32_t argb, uint32_t rgb, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

// A tablet's surface (the picture script's SURFACE) or a pen display's blue
// screen, fully opaque.
bool IsActiveArea(uint32_t argb) {
  if ((argb >> 24) != 0xFF) return false;
  const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return Near(argb, 0x3E444E, 6) || (b > 90 && b > r + 40 && b > g + 20);
}

// A picture read back from the resources, and where it is drawn: its full
// size stretched over `drawn` (coordinates of the dialog or the page).
class PlacedPicture {
 public:
  bool Load(uint32_t id, const Rect& drawn) {
    drawn_ = drawn;
    return ui::DecodePngImage(image_, id) == ui::kPngLoaded && image_.Width() > 0 && image_.Height() > 0;
  }

  double ToX(double px) const { return drawn_.left + px * drawn_.Width() / image_.Width(); }
  double ToY(double py) const { return drawn_.top + py * drawn_.Height() / image_.Height(); }
  int FromX(int x) const { return static_cast<int>((x - drawn_.left + 0.5) * image_.Width() / drawn_.Width()); }
  int FromY(int y) const { return static_cast<int>((y - drawn_.top + 0.5) * image_.Height() / drawn_.Height()); }

  // The active area around the picture's point under (x, y), found along
  // the row and the column through that point, in picture pixels; empty
  // when that point is not on the active area.
  Rect ActiveAreaAround(int x, int y) const {
    const int px = FromX(x), py = FromY(y);
    if (!IsActiveArea(image_.PixelAt(px, py))) return {};
    Rect r{px, py, px + 1, py + 1};
    while (IsActiveArea(image_.PixelAt(r.left - 1, py))) --r.left;
    while (IsActiveArea(image_.PixelAt(r.right, py))) ++r.right;
    while (IsActiveArea(image_.PixelAt(px, r.top - 1))) --r.top;
    while (IsActiveArea(image_.PixelAt(px, r.bottom))) ++r.bottom;
    return r;
  }

  // The bounds of the pixels with at least minAlpha, in picture pixels.
  Rect Covered(int minAlpha) const {
    GdiFlush();
    const uint8_t* pixel = image_.Bits();
    Rect r{image_.Width(), image_.Height(), 0, 0};
    for (int y = 0; y < image_.Height(); ++y)
      for (int x = 0; x < image_.Width(); ++x, pixel += 4) {
        if (pixel[3] < minAlpha) continue;
        r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
      }
    return r;
  }

  // A rectangle of picture pixels where it is drawn.
  Rect Placed(const Rect& r) const {
    return {static_cast<int32_t>(std::lround(ToX(r.left))), static_cast<int32_t>(std::lround(ToY(r.top))),
            static_cast<int32_t>(std::lround(ToX(r.right))), static_cast<int32_t>(std::lround(ToY(r.bottom)))};
  }

  int Width() const { return image_.Width(); }
  int Height() const { return image_.Height(); }

 private:
  ui::BitmapImage image_;
  Rect drawn_;
};

std::string Text(const Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

// The picture's active area lies on the area control within two pixels, and
// the device lies inside the picture control and inside the picture itself.
void ExpectLinedUp(const PlacedPicture& picture, const Rect& area, const Rect& control) {
  const Rect found = picture.Placed(picture.ActiveAreaAround((area.left + area.right) / 2, (area.top + area.bottom) / 2));
  EXPECT_TRUE(std::abs(found.left - area.left) <= 2 && std::abs(found.top - area.top) <= 2 &&
              std::abs(found.right - area.right) <= 2 && std::abs(found.bottom - area.bottom) <= 2)
      << "active area " << Text(found) << " drawn over the area control " << Text(area);
  const Rect device = picture.Placed(picture.Covered(128));
  EXPECT_TRUE(device.left >= control.left && device.top >= control.top && device.right <= control.right &&
              device.bottom <= control.bottom)
      << "device " << Text(device) << " cut by its control " << Text(control);
  // Not even its shadow is cut at the picture's own edge.
  const Rect shadow = picture.Covered(24);
  EXPECT_TRUE(shadow.left > 0 && shadow.top > 0 && shadow.right < picture.Width() && shadow.bottom < picture.Height())
      << "picture's shadow " << Text(shadow) << " reaches the edge of its " << picture.Width() << " x "
      << picture.Height() << " canvas";
}

class DevicePictures : public ::testing::Test {
 protected:
  DeviceMirror& Device(const TabletModel& model, bool leftHanded) {
    DeviceMirror& device = host.devices.count(kTablet) ? *host.devices[kTablet] : host.Add(kTablet, false);
    device.Info.VendorId = model.VendorId;
    device.Info.ProductId = model.ProductId;
    device.WorkArea.WorkOrientation = leftHanded ? 180 : 0;
    return device;
  }

  // The page in a window of its own, inactive (see ParentWindow).
  bool MakePage(CMapSettingDlg& page, const test::ParentWindow& parent) {
    host.window = parent.hwnd;
    host.TwoMonitors();
    return page.CreateModeless(parent.hwnd);
  }

  test::TestHost host;
  test::RecordedMonitorControl control;
};

// Every model's picture in both hands, drawn over the rectangle that
// drawnOver gives, against the area control and the picture control; how many
// pictures there were.
template <typename PictureId, typename DrawnOver>
int ExpectEveryPictureLinedUp(PictureId pictureId, DrawnOver drawnOver, const Rect& area, const Rect& control) {
  int checked = 0;
  for (const TabletModel& model : TabletModels()) {
    for (const bool left : {false, true}) {
      const uint32_t id = pictureId(model, left);
      if (!id) continue;
      SCOPED_TRACE(NameOf(model, left) + ", picture " + std::to_string(id));
      PlacedPicture picture;
      if (!picture.Load(id, drawnOver(model))) {
        ADD_FAILURE() << "picture missing";
        continue;
      }
      ExpectLinedUp(picture, area, control);
      ++checked;
    }
  }
  return checked;
}

TEST_F(DevicePictures, PartOfTabletPictureLiesUnderTheTrackerInBothHands) {
  CWorkAreaSettingDlg dialog(host);
  Device(TabletModels()[0], false);
  dialog.Setup(kTablet);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  const Rect control = ChildRect(dialog.Handle(), 1207);
  const Rect area = ChildRect(dialog.Handle(), 1135);
  const int checked = ExpectEveryPictureLinedUp(
      [](const TabletModel& m, bool left) { return TabletPictureId(m.VendorId, m.ProductId, left); },
      [&](const TabletModel& m) {
        const Rect b = TabletPictureBounds(m.VendorId, m.ProductId, {0, 0, control.Width(), control.Height()});
        return Rect{control.left + b.left, control.top + b.top, control.left + b.right, control.top + b.bottom};
      },
      area, control);
  EXPECT_EQ(checked, 26);
  DestroyWindow(dialog.Handle());
}

TEST_F(DevicePictures, MappingPagePictureLiesUnderTheRedLinesInBothHands) {
  test::ParentWindow parent(test::ParentWindow::kInactive);
  CMapSettingDlg page(host, control);
  ASSERT_TRUE(MakePage(page, parent));
  const Rect frame = ChildRect(page.Handle(), 1066);
  const Rect area = ChildRect(page.Handle(), 1065);
  const int checked = ExpectEveryPictureLinedUp(
      [](const TabletModel& m, bool left) { return DevicePictureId(m.VendorId, m.ProductId, left); },
      [&](const TabletModel& m) {
        const int shift = DevicePictureShift(m.ProductId, ui::PrimaryScreenSize());
        return Rect{frame.left + shift, frame.top, frame.right + shift, frame.bottom};
      },
      area, frame);
  EXPECT_EQ(checked, 30);
  DestroyWindow(page.Handle());
}

// For a look: both places in both hands for a small tablet, the tablet with
// soft keys and touch strip, a pen display with a picture for each hand and
// the pen display drawn shifted on the page (pictures-*.png in the build
// folder).
TEST_F(DevicePictures, ShotsOfBothPlacesInBothHands) {
  test::ParentWindow parent(test::ParentWindow::kInactive);
  CMapSettingDlg page(host, control);
  ASSERT_TRUE(MakePage(page, parent));
  ShowWindow(page.Handle(), SW_SHOWNOACTIVATE);
  page.CaptureDesktop();
  // One dialog window for every picture: Setup takes the next device into it.
  // Making it activated it; an active window's destruction waits two seconds
  // for a window manager under Xvfb, so the parent takes the activation back.
  CWorkAreaSettingDlg dialog(host);
  Device(TabletModels()[0], false);
  dialog.Setup(kTablet);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  SetActiveWindow(parent.hwnd);
  SetWindowPos(dialog.Handle(), nullptr, 1000, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);  // beside the page
  const TabletModel* shown[] = {FindTabletModel(0x6A1D, 0x0001), FindTabletModel(0x6A1D, 0x0008),
                                FindTabletModel(0x6A2E, 0x1001), FindTabletModel(0x6A1D, 0x1005)};
  auto save = [](HWND window, const std::string& name) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test::Pump(50);
    EXPECT_TRUE(test::SaveWindowShot(window, std::wstring(name.begin(), name.end()) + L".png"));
  };
  for (const TabletModel* model : shown) {
    ASSERT_NE(model, nullptr);
    for (const bool left : {false, true}) {
      const std::string name = NameOf(*model, left);
      SCOPED_TRACE(name);
      page.SetDevice(&Device(*model, left));
      save(page.Handle(), "pictures-page-" + name);
      dialog.Setup(kTablet);
      if (!TabletPictureId(model->VendorId, model->ProductId, left)) continue;
      ShowWindow(dialog.Handle(), SW_SHOWNOACTIVATE);
      save(dialog.Handle(), "pictures-part-of-tablet-" + name);
    }
  }
  DestroyWindow(dialog.Handle());
  DestroyWindow(page.Handle());
}

// The main window shows the picture stretched over its whole control: the
// device with its shadow stays inside the picture.
TEST_F(DevicePictures, MainWindowPictureHoldsTheWholeDevice) {
  for (const TabletModel& model : TabletModels()) {
    const uint32_t id = DevicePictureResource(model.VendorId, model.ProductId);
    if (!id) continue;
    SCOPED_TRACE(NameOf(model, false) + ", picture " + std::to_string(id));
    PlacedPicture picture;
    ASSERT_TRUE(picture.Load(id, {0, 0, 1, 1}));
    const Rect shadow = picture.Covered(24);
    EXPECT_TRUE(shadow.left > 0 && shadow.top > 0 && shadow.right < picture.Width() &&
                shadow.bottom < picture.Height())
        << Text(shadow) << " in " << picture.Width() << " x " << picture.Height();
  }
}

}  // namespace
}  // namespace corv
