/*
 * Brings the service, one tablet and Lantrel to an open mapping page, then checks a mapping in
 * three independent places: the saved user file, the red frame on the screen and the position of
 * the pointer. SetUp works in a fixed order, with the settings folder and file in place before the
 * service starts and the tablet listed before Lantrel does. The tablet's ranges read there later
 * give PenLandsAt the middle of the tablet.
 */
#include "tests/settings/e2e/MappingPageSession.h"

#include <cstdlib>
#include <vector>

#include "shared/core/KeyFunction.h"
#include "tests/settings/e2e/WindowShot.h"

namespace corv::testing {

namespace {

constexpr int kDesktopThumbnail = 1064;

}  // namespace

std::string RectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

std::vector<RECT> DesktopMonitors() {
  std::vector<RECT> monitors;
  // Without a device context the rectangles are in virtual-screen coordinates, so a monitor left
  // of or above the primary one has negative edges.
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR, HDC, LPRECT r, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<RECT>*>(list)->push_back(*r);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

void MappingPageSession::SetUp() {
  // Lantrel is started without an environment block of its own and inherits this variable, so it
  // must be set first.
  SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", appData.Path().c_str());
  CreateDirectoryW(appData.File(L"Ostvale").c_str(), nullptr);
  ASSERT_TRUE(test::WriteFileBytes(appData.File(L"Ostvale\\config_user.xml"), Hid2UserSettings(FUNC_DISPLAY_SWITCH)));
  ASSERT_TRUE(service.Start());
  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
  const std::vector<ListedTablet> listed = service.List();
  ASSERT_EQ(listed.size(), 1u);
  maxX = listed[0].Number("maxx");
  maxY = listed[0].Number("maxy");
  ASSERT_TRUE(lantrel.Start());
  ASSERT_TRUE(WaitUntil([] { return MainWindow() != nullptr; }, 20000));
  main = MainWindow();
  ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1; }, 10000));
  page = OpenMappingPage(main);
  ASSERT_NE(page, nullptr);
  // A fatal failure above leaves this null, but the test body then does not run, so
  // SavedUserFile() is not reached.
  userFile_ = std::make_unique<SavedFile>(appData.File(L"Ostvale\\config_user.xml"));
}

void MappingPageSession::TearDown() { SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr); }

std::string MappingPageSession::SavedMap() {
  // The edges are looked up inside the ScreenMap text, not in the whole file. If they are missing,
  // the result is ",,,", which equals no RectText.
  const std::string map = SavedValue(SavedUserFile(), "ScreenMap");
  return SavedValue(map, "left") + "," + SavedValue(map, "top") + "," + SavedValue(map, "right") + "," +
         SavedValue(map, "bottom");
}

bool MappingPageSession::FrameEdgeAt(LONG x, LONG top, LONG bottom, const RECT& desktop, Side side) const {
  const WindowShot shot(page);
  const RECT t = shot.PlaceOf(GetDlgItem(page, kDesktopThumbnail));
  const LONG width = desktop.right - desktop.left, height = desktop.bottom - desktop.top;
  if (width <= 0 || height <= 0) return false;
  // Scales a desktop position to the thumbnail: with t.left 10, a thumbnail 200 wide and a desktop
  // from 0 to 3840, x 1920 gives column 110. Subtracting desktop.left keeps this right when the
  // desktop starts at a negative x.
  const LONG column = t.left + (t.right - t.left) * (x - desktop.left) / width;
  const LONG from = t.top + (t.bottom - t.top) * (top - desktop.top) / height;
  const LONG to = t.top + (t.bottom - t.top) * (bottom - desktop.top) / height;
  // The page truncates the left edge and the width, each on its own, and
  // draws a right edge one pixel inside.
  const LONG first = side == Side::kLeft ? column : column - 3;
  // For column 110 a left edge is sought in 110 to 111 and a right edge in 107 to 110.
  const LONG last = side == Side::kLeft ? column + 1 : column;
  auto redNear = [&](LONG y) {
    for (LONG c = first; c <= last; ++c)
      if (IsRed(shot.At(c, y))) return true;
    return false;
  };
  int rows = 0, red = 0;
  // Only the middle half is read, away from the frame's corners. For rows 20 to 120 that is 45 to
  // 94, 50 rows, of which at least 40 must be red.
  for (LONG y = from + (to - from) / 4; y < from + 3 * (to - from) / 4; ++y, ++rows) red += redNear(y) ? 1 : 0;
  return rows > 0 && red * 10 >= rows * 8;
}

bool MappingPageSession::PenLandsAt(POINT at, POINT from) {
  // Starting elsewhere keeps a pointer that already stands at the target from passing without the
  // pen having moved it.
  SetCursorPos(from.x, from.y);
  const auto x = static_cast<uint16_t>(maxX / 2), y = static_cast<uint16_t>(maxY / 2);
  // Coordinates go low byte first: an x of 25400 (0x6338) is sent as 0x38, 0x63.
  std::vector<uint8_t> report{0x02, 0xA0, static_cast<uint8_t>(x & 0xFF), static_cast<uint8_t>(x >> 8),
                              static_cast<uint8_t>(y & 0xFF), static_cast<uint8_t>(y >> 8), 0, 0, 0, 0, 0, 0};
  // The first report brings the pen into proximity.
  if (!service.Play("t1", report) || !service.Play("t1", report)) return false;
  POINT cursor{};
  const bool landed = WaitUntil([&] {
    GetCursorPos(&cursor);
    return std::abs(cursor.x - at.x) <= 3 && std::abs(cursor.y - at.y) <= 3;
  }, 5000);
  // Sent whether or not the pointer landed, so the next call can bring the pen into proximity
  // anew.
  report[1] = 0xC0;  // out of proximity
  service.Play("t1", report);
  if (!landed) {
    ADD_FAILURE() << "the pointer is at " << cursor.x << "," << cursor.y << ", not at " << at.x << "," << at.y;
  }
  return landed;
}

}  // namespace corv::testing
