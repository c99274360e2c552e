// The pen page over a device mirror whose link records its requests: the
// curve's handles, drags, the pen-button drop-downs and restore (also over
// the real link client when the service's reply is short), and the look of
// the page and of the key-stroke dialog (pen-page.png,
// pen-page-tablet-change.png, keystroke-dialog.png in the build folder).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "settings/core/DeviceMirror.h"
#include "settings/core/FunctionCodeTable.h"
#include "settings/core/KeyFunctionChoice.h"
#include "settings/display/MonitorTables.h"
#include "settings/link/SettingsLinkClient.h"
#include "settings/pages/KeyboardSettingDlg.h"
#include "settings/pages/pen/PenSettingDlg.h"
#include "settings/ui/BitmapImage.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/UiText.h"
#include "settings/ui/skin/PngResource.h"
#include "shared/core/WireText.h"
#include "tests/settings/core/FakeSettingsLink.h"
#include "tests/settings/link/CannedSettingsServer.h"
#include "tests/settings/pages/PageTestKit.h"
#include "tests/settings/ui/WineUiEnvironment.h"

namespace corv {
namespace {

using C = SettingsCommand;
using test::OpenDialogWith;
using test::SaveWindowShot;
// The fake link looks up its tablet by this handle, and the mirror carries the same one, so the
// page's requests reach the tablet filled in SetUp.
constexpr uint64_t kHandle = 11;

wire::KeyFunction Function(uint32_t code, const std::u16string& keyStroke = u"") {
  wire::KeyFunction f{};
  f.FunctionCode = code;
  WriteWireText(f.KeyStroke, kKeyStrokeUnits, keyStroke);
  return f;
}

// Packs the records back to back, the form in which the fake tablet holds a category's data.
std::vector<uint8_t> Bytes(const std::vector<wire::KeyFunction>& functions) {
  std::vector<uint8_t> bytes(functions.size() * sizeof(wire::KeyFunction));
  std::memcpy(bytes.data(), functions.data(), bytes.size());
  return bytes;
}

// Gives a control's rectangle in the page's client coordinates, the same ones that mouse messages
// carry, so the results can be used directly as drag positions. The RECT is mapped as two points.
Rect ChildRect(HWND page, int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(page, id), &r);
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
  return Rect{r.left, r.top, r.right, r.bottom};
}

// The 16-bit casts keep negative coordinates intact in the packed words, which the release outside
// the page at (-40, -40) relies on.
LPARAM At(int x, int y) { return MAKELPARAM(static_cast<int16_t>(x), static_cast<int16_t>(y)); }

// What the key-stroke dialog does when the timer fires inside its loop.
enum class KeyDialogAnswer { Cancel, TypeAndOk };
// A timer callback takes no argument of the test's own, so the wanted answer and the result of the
// screenshot travel through these globals. A test sets the answer before it starts the timer.
KeyDialogAnswer g_answer = KeyDialogAnswer::Cancel;
bool g_shotSaved = false;

void CALLBACK AnswerKeyDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = OpenDialogWith(CKeyboardSettingDlg::kOk);
  // The dialog is not open yet: the timer is left running and tries again at its next tick.
  if (!dialog) return;
  KillTimer(nullptr, timer);
  if (g_answer == KeyDialogAnswer::Cancel) {
    PostMessageW(dialog, WM_COMMAND, CKeyboardSettingDlg::kCancel, 0);
    return;
  }
  HWND edit = GetDlgItem(dialog, CKeyboardSettingDlg::kTextEdit);
  SetFocus(edit);
  // Posted in this order, the key and the character pass through the dialog's own message loop,
  // where key strokes are captured. 0xC0000000 sets the bits that mark a key release.
  PostMessageW(edit, WM_KEYDOWN, VK_F5, 0);
  PostMessageW(edit, WM_KEYUP, VK_F5, 0xC0000000);
  PostMessageW(edit, WM_CHAR, L'b', 0);
  // Looked at once the keys are in.
  SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR again, DWORD) {
    // Thread timers repeat, so this one is killed at once to take a single picture.
    KillTimer(nullptr, again);
    HWND open = OpenDialogWith(CKeyboardSettingDlg::kOk);
    if (!open) return;
    // Paints the dialog and its controls immediately, so that the picture holds the text just
    // entered and not a stale window.
    RedrawWindow(open, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    g_shotSaved = SaveWindowShot(open, L"keystroke-dialog.png");
    PostMessageW(open, WM_COMMAND, CKeyboardSettingDlg::kOk, 0);
  });
}

// Sets up the page over a fake tablet for each test: the fake link holds the tablet's data,
// MakeDevice reads it into a mirror, and the page shows that mirror. Tests then act through window
// messages and check both the requests the link recorded and what the page displays.
class PenPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Record 1 belongs to the lower button and record 2 to the upper one. Their defaults differ
    // from the stored functions, so a reset of either can be seen.
    test::FakeTablet& tablet = link.tablets[kHandle];
    tablet.arrays[KeyCategory::PenButton] = {
        Bytes({Function(FUNC_LEFT_CLICK), Function(FUNC_KEYSTROKE, u"{CTRL}z"), Function(FUNC_RIGHT_CLICK)})};
    tablet.defaults[KeyCategory::PenButton] =
        Bytes({Function(FUNC_LEFT_CLICK), Function(FUNC_MIDDLE_CLICK), Function(FUNC_DOUBLE_CLICK)});
    tablet.pen = wire::PenInfoRecord{0, 0.0f, 0.5f, 0.5f, 1.0f};
    // The tablet's arrays must be filled before this, because MakeDevice reads the buttons through
    // the link.
    device = MakeDevice(kHandle, 0x6A1D, 0x0006, {0.0f, 0.5f, 0.5f, 1.0f});
    ASSERT_TRUE(device);

    owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(page.CreateModeless(owner));
    page.SetDevice(device.get());
    // IsWindowVisible is true for a control only when its parents are visible too, so without this
    // the visibility checks would all read false.
    ShowWindow(page.Handle(), SW_SHOW);
    // Drops whatever the set-up requested, so that a test sees just the requests it caused itself.
    link.requests.clear();
  }
  void TearDown() override {
    // Windows destroys child and owned windows together with this one, while the page object still
    // exists to receive their last messages.
    DestroyWindow(owner);
  }

  // A tablet of the fake link with one profile whose pen buttons it read.
  std::unique_ptr<DeviceMirror> MakeDevice(uint64_t handle, uint16_t vendor, uint16_t product,
                                           const CurveValues& curve) {
    auto made = std::make_unique<DeviceMirror>(handle, link);
    made->Info.VendorId = vendor;
    made->Info.ProductId = product;
    made->PenInfo = wire::PenInfoRecord{handle, curve.left, curve.middleX, curve.middleY, curve.right};
    made->Profiles.push_back(std::make_unique<ProfileMirror>(wire::ApplicationEntry{}));
    FunctionArrayBlock& buttons = made->Profiles[0]->PenButtonData;
    // The handle has to be set before the read, since it names the tablet whose records are
    // wanted. If the read fails the caller gets null and stops at its ASSERT.
    buttons.SetTabletHandle(handle);
    if (!link.SendGetCategory(buttons)) return nullptr;
    return made;
  }

  HWND Page() const { return page.Handle(); }
  ui::CCustomComboBox* Button(int id) const {
    return dynamic_cast<ui::CCustomComboBox*>(ui::Window::FromHandle(GetDlgItem(Page(), id)));
  }
  Point CentreOf(int id) const {
    const Rect r = ChildRect(Page(), id);
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  // Members are destroyed in reverse order, so the page goes first, then its host, then the mirror
  // and last the link they use. Keep the link at the top and the page at the bottom.
  test::FakeSettingsLink link;
  std::unique_ptr<DeviceMirror> device;
  HWND owner = nullptr;
  test::LinkPageHost host{link};
  CPenSettingDlg page{host};
};

TEST_F(PenPageTest, ShowsTheCurveAndTheButtonsOfTheDevice) {
  const Rect box = ChildRect(Page(), CPenSettingDlg::kCurveBox);
  const Rect left = ChildRect(Page(), CPenSettingDlg::kLeftHandle);
  // The expected places are computed from the real sizes of the box and the left handle, so the
  // test does not depend on the screen's scaling.
  const CurveHandles expected = PlaceCurveHandles(box, left.Width(), left.Height(), {0.0f, 0.5f, 0.5f, 1.0f});
  EXPECT_EQ(left, expected.left);
  EXPECT_EQ(ChildRect(Page(), CPenSettingDlg::kMiddleHandle), expected.middle);
  EXPECT_EQ(ChildRect(Page(), CPenSettingDlg::kRightHandle), expected.right);
  // Left and right handles lie inside the box, flush with its sides, and do not straddle the
  // edges.
  EXPECT_EQ(expected.left.left, box.left);
  EXPECT_EQ(expected.right.right, box.right);

  ASSERT_NE(Button(CPenSettingDlg::kLowerButton), nullptr);
  // Record 1 is a key stroke, so the lower drop-down checks 32786 and its text is shown. Record 2
  // is a right click, 32780, which has no text to show.
  EXPECT_EQ(Button(CPenSettingDlg::kLowerButton)->CheckedCommand(), 32786u);
  EXPECT_EQ(Button(CPenSettingDlg::kUpperButton)->CheckedCommand(), 32780u);
  wchar_t text[64] = {};
  GetDlgItemTextW(Page(), CPenSettingDlg::kLowerText, text, 64);
  EXPECT_STREQ(text, L"{CTRL}z");
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(Page(), CPenSettingDlg::kLowerText)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(Page(), CPenSettingDlg::kUpperText)));
  EXPECT_EQ(page.BackgroundId(), 193u);

  // Lets pending paint messages run before the picture is taken.
  test::Pump(300);
  EXPECT_TRUE(SaveWindowShot(Page(), L"pen-page.png"));
}

TEST_F(PenPageTest, ABlockWithoutTheRecordHidesItsDropDown) {
  device->Profiles[0]->PenButtonData = FunctionArrayBlock(KeyCategory::PenButton);
  // Two records, numbers 0 and 1: the lower button still has its record, while record 2 for the
  // upper button is missing.
  link.tablets[kHandle].arrays[KeyCategory::PenButton] = {Bytes({Function(FUNC_LEFT_CLICK), Function(FUNC_UNDO)})};
  device->Profiles[0]->PenButtonData.SetTabletHandle(kHandle);
  ASSERT_TRUE(link.SendGetCategory(device->Profiles[0]->PenButtonData));
  link.requests.clear();
  // Setting the same mirror again makes the page read the replaced block.
  page.SetDevice(device.get());
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(Page(), CPenSettingDlg::kLowerButton)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(Page(), CPenSettingDlg::kUpperButton)));
  // A choice that reaches the missing record anyway changes nothing.
  page.OnComboCommand(CPenSettingDlg::kUpperButton, 32779);
  EXPECT_TRUE(link.requests.empty());
}

TEST_F(PenPageTest, ReleasingADraggedHandleSendsTheCurveAndSaves) {
  const Rect box = ChildRect(Page(), CPenSettingDlg::kCurveBox);
  const Point from = CentreOf(CPenSettingDlg::kMiddleHandle);
  SendMessageW(Page(), WM_LBUTTONDOWN, MK_LBUTTON, At(from.x, from.y));
  // The page must hold the mouse capture during a drag, or it would never hear of a release
  // outside its window.
  EXPECT_EQ(GetCapture(), Page());
  // A quarter of the way across and down. The curve's y value grows upwards, so this point stands
  // for x 0.25 and y 0.75.
  const Point to{box.left + box.Width() / 4, box.top + box.Height() / 4};
  SendMessageW(Page(), WM_MOUSEMOVE, MK_LBUTTON, At(to.x, to.y));
  // Onto the top edge: refused, the handle stays.
  SendMessageW(Page(), WM_MOUSEMOVE, MK_LBUTTON, At(to.x, box.top));
  // The handle's top edge is where the accepted move put it; the refused move did not shift it.
  EXPECT_EQ(ChildRect(Page(), CPenSettingDlg::kMiddleHandle).top, to.y);
  // Moves alone send nothing; the curve goes out once, on release.
  EXPECT_TRUE(link.requests.empty());
  // Released outside the page.
  SendMessageW(Page(), WM_LBUTTONUP, 0, At(-40, -40));
  EXPECT_EQ(GetCapture(), nullptr);
  // The new curve must be set before the save, or the save would store the old one.
  ASSERT_EQ(link.Commands(), (std::vector<C>{C::SetUserSettingPenInfo, C::SaveUserSetting}));
  EXPECT_EQ(link.requests[0].handle, kHandle);
  const wire::PenInfoRecord& sent = link.tablets[kHandle].pen;
  EXPECT_FLOAT_EQ(sent.PressureLeft, 0.0f);
  // Positions are whole pixels, so the value may be off by up to 1.5 pixels, expressed as a share
  // of the box: in a box 300 wide that is 0.005.
  EXPECT_NEAR(sent.PressureMiddleX, 0.25f, 1.5f / box.Width());
  EXPECT_NEAR(sent.PressureMiddleY, 0.75f, 1.5f / box.Height());
  EXPECT_FLOAT_EQ(sent.PressureRight, 1.0f);
  // The mirror must hold what was sent, so that showing the device again does not bring back the
  // old curve.
  EXPECT_FLOAT_EQ(device->PenInfo.PressureMiddleX, sent.PressureMiddleX);

  // A release without a drag sends nothing.
  link.requests.clear();
  SendMessageW(Page(), WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_TRUE(link.requests.empty());
}

TEST_F(PenPageTest, WithoutADeviceOrOfAnotherVendorNothingIsShownOrSent) {
  DeviceMirror other(kHandle, link);
  other.Info.VendorId = 0x1234;
  other.Profiles.push_back(std::make_unique<ProfileMirror>(wire::ApplicationEntry{}));
  DeviceMirror* cases[] = {nullptr, &other};
  // Each case goes through a whole drag, a drop-down choice and a click on Restore, which together
  // cover the page's ways of sending a request.
  for (DeviceMirror* shown : cases) {
    page.SetDevice(shown);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(Page(), CPenSettingDlg::kLowerButton)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(Page(), CPenSettingDlg::kLowerText)));
    const Point from = CentreOf(CPenSettingDlg::kMiddleHandle);
    SendMessageW(Page(), WM_LBUTTONDOWN, MK_LBUTTON, At(from.x, from.y));
    SendMessageW(Page(), WM_MOUSEMOVE, MK_LBUTTON, At(from.x - 20, from.y - 20));
    SendMessageW(Page(), WM_LBUTTONUP, 0, At(from.x - 20, from.y - 20));
    page.OnComboCommand(CPenSettingDlg::kLowerButton, 32779);
    SendMessageW(Page(), WM_COMMAND, MAKEWPARAM(CPenSettingDlg::kRestore, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(Page(), CPenSettingDlg::kRestore)));
    EXPECT_TRUE(link.requests.empty());
  }
}

TEST_F(PenPageTest, DefaultOnTheLowerButtonRestoresRecordOneOnly) {
  SendMessageW(GetDlgItem(Page(), CPenSettingDlg::kLowerButton), WM_COMMAND, 32799, 0);
  ASSERT_EQ(link.Commands(), (std::vector<C>{C::ResetUserSettingPenButtonData, C::SaveUserSetting}));
  // The reset names a single record by its number. Restore passes -1 instead, for the whole array.
  EXPECT_EQ(link.requests[0].resetItem, 1);
  const FunctionArrayBlock& buttons = device->Profiles[0]->PenButtonData;
  // Record 1 changes from the key stroke to its default, a middle click. Record 2 keeps its right
  // click although its default is a double click, which shows that it was not reset along with it.
  EXPECT_EQ(KeyFunctionOfKey(buttons, 1)->FunctionCode, FUNC_MIDDLE_CLICK);
  EXPECT_EQ(KeyFunctionOfKey(buttons, 2)->FunctionCode, FUNC_RIGHT_CLICK);
  EXPECT_EQ(Button(CPenSettingDlg::kLowerButton)->CheckedCommand(), 32781u);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(Page(), CPenSettingDlg::kLowerText)));
}

TEST_F(PenPageTest, KeyStrokeChoiceOpensTheDialogAndStoresOnlyOnOk) {
  g_answer = KeyDialogAnswer::Cancel;
  // The timer must be running before the message is sent, because SendMessageW does not return
  // until the key-stroke dialog has closed.
  SetTimer(nullptr, 0, 100, AnswerKeyDialog);
  SendMessageW(GetDlgItem(Page(), CPenSettingDlg::kUpperButton), WM_COMMAND, 32786, 0);
  EXPECT_TRUE(link.requests.empty());
  // The drop-down shows the stored function again.
  EXPECT_EQ(Button(CPenSettingDlg::kUpperButton)->CheckedCommand(), 32780u);

  g_answer = KeyDialogAnswer::TypeAndOk;
  g_shotSaved = false;
  SetTimer(nullptr, 0, 100, AnswerKeyDialog);
  SendMessageW(GetDlgItem(Page(), CPenSettingDlg::kUpperButton), WM_COMMAND, 32786, 0);
  ASSERT_EQ(link.Commands(), (std::vector<C>{C::SetUserSettingPenButtonData, C::SaveUserSetting}));
  // All three records go out, not just the changed one, since the category is set as a whole
  // array.
  EXPECT_EQ(link.requests[0].count, 3u);
  const std::optional<wire::KeyFunction> stored = KeyFunctionOfKey(device->Profiles[0]->PenButtonData, 2);
  EXPECT_EQ(stored->FunctionCode, FUNC_KEYSTROKE);
  // The right click stored before had no key stroke, so the text holds just the recorded F5 and
  // the typed "b".
  EXPECT_EQ(ReadWireText(stored->KeyStroke, kKeyStrokeUnits), u"{F5}b");
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(Page(), CPenSettingDlg::kUpperText)));
  EXPECT_TRUE(g_shotSaved);
}

TEST_F(PenPageTest, RestoreResetsCurveAndBothButtonsThenSaves) {
  // These values differ from the curve on the page, whose left value is 0.0. The 0.1 checked below
  // can therefore only come from the tablet after the reset.
  link.tablets[kHandle].pen = wire::PenInfoRecord{0, 0.1f, 0.4f, 0.6f, 0.9f};
  SendMessageW(Page(), WM_COMMAND, MAKEWPARAM(CPenSettingDlg::kRestore, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(Page(), CPenSettingDlg::kRestore)));
  ASSERT_EQ(link.Commands(), (std::vector<C>{C::ResetUserSettingPenInfo, C::ResetUserSettingPenButtonData,
                                             C::SaveUserSetting}));
  EXPECT_EQ(link.requests[1].resetItem, -1);
  EXPECT_FLOAT_EQ(page.Curve().left, 0.1f);
  // The defaults set in SetUp: a middle click for the lower button, a double click for the upper.
  EXPECT_EQ(Button(CPenSettingDlg::kLowerButton)->CheckedCommand(), 32781u);
  EXPECT_EQ(Button(CPenSettingDlg::kUpperButton)->CheckedCommand(), 32782u);
}

// Screen pixels inside a handle's rectangle (page client coordinates): the
// curve box fills it red and draws the curve in blue, so nearly black pixels
// there are a frame of the handle's own.
struct HandlePixels {
  int red = 0;
  int dark = 0;
};

// Reads the screen itself and not the page's own device context, so that anything a handle window
// paints over the box is counted too. The red and dark conditions exclude each other, so a pixel
// counts once at most.
HandlePixels PixelsIn(HWND page, const Rect& r) {
  POINT origin{0, 0};
  ClientToScreen(page, &origin);
  ui::WindowDC screen(nullptr);
  HandlePixels pixels;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = GetPixel(screen.Get(), origin.x + x, origin.y + y);
      if (GetRValue(c) > 192 && GetGValue(c) < 64 && GetBValue(c) < 64) ++pixels.red;
      if (GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64) ++pixels.dark;
    }
  }
  return pixels;
}

TEST_F(PenPageTest, HandlesStayHiddenOnEveryTabletChangeAndOnlyTheBoxDrawsThem) {
  link.tablets[12].arrays[KeyCategory::PenButton] = {Bytes({Function(FUNC_LEFT_CLICK), Function(FUNC_UNDO)})};
  // Another product with its own curve: the handles move and the background changes from 193 to
  // 191, so the page has to repaint.
  std::unique_ptr<DeviceMirror> other = MakeDevice(12, 0x6A3B, 0x0047, {0.1f, 0.3f, 0.7f, 0.9f});
  ASSERT_TRUE(other);
  const int handles[] = {CPenSettingDlg::kLeftHandle, CPenSettingDlg::kMiddleHandle, CPenSettingDlg::kRightHandle};
  auto expectDrawnByTheBoxOnly = [&](const char* when) {
    for (int id : handles) {
      // The handle windows serve as positions for the box to draw at and must stay hidden, even
      // after they have been moved.
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(Page(), id))) << id << " " << when;
      const Rect r = ChildRect(Page(), id);
      // Once the box has drawn the handle, nothing of the handle's own shows.
      EXPECT_TRUE(test::PumpUntil(2000, [&] { return PixelsIn(Page(), r).red > r.Width() * r.Height() / 2; }))
          << id << " " << when;
      // Checked after the wait for red, because before the box has painted, a lack of dark pixels
      // would prove nothing.
      EXPECT_EQ(PixelsIn(Page(), r).dark, 0) << id << " " << when;
    }
  };
  expectDrawnByTheBoxOnly("after the first tablet");

  page.SetDevice(other.get());
  EXPECT_EQ(page.BackgroundId(), 191u);
  expectDrawnByTheBoxOnly("after a tablet change");
  EXPECT_TRUE(SaveWindowShot(Page(), L"pen-page-tablet-change.png"));

  // Dragged, the middle handle is drawn where it goes, by the box.
  const Point from = CentreOf(CPenSettingDlg::kMiddleHandle);
  SendMessageW(Page(), WM_LBUTTONDOWN, MK_LBUTTON, At(from.x, from.y));
  // The button stays down here, so the check that follows sees the page in the middle of a drag.
  SendMessageW(Page(), WM_MOUSEMOVE, MK_LBUTTON, At(from.x + 12, from.y - 12));
  expectDrawnByTheBoxOnly("during a drag");
  SendMessageW(Page(), WM_LBUTTONUP, 0, At(from.x + 12, from.y - 12));

  // Passing through no tablet covers the path that hides and shows the controls again.
  page.SetDevice(nullptr);
  page.SetDevice(device.get());
  expectDrawnByTheBoxOnly("after no tablet and the first again");
}

// What the page shows of the curve and the pen buttons.
struct ShownPen {
  CurveValues curve;
  Rect middle;
  uint32_t lower = 0;
  uint32_t upper = 0;
  friend bool operator==(const ShownPen&, const ShownPen&) = default;
};

TEST_F(PenPageTest, AShortRestoreReplyLeavesThePageAsABrokenLinkDoes) {
  auto shown = [&] {
    // Read from the page's controls and not from the mirror, which is compared on its own further
    // down.
    return ShownPen{page.Curve(), ChildRect(Page(), CPenSettingDlg::kMiddleHandle),
                    Button(CPenSettingDlg::kLowerButton)->CheckedCommand(),
                    Button(CPenSettingDlg::kUpperButton)->CheckedCommand()};
  };
  auto restore = [&] {
    // Sent, not posted, so the page has dealt with the replies by the time it returns and shown()
    // sees the final state.
    SendMessageW(Page(), WM_COMMAND, MAKEWPARAM(CPenSettingDlg::kRestore, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(Page(), CPenSettingDlg::kRestore)));
    return shown();
  };
  const ShownPen before = shown();
  // A copy taken before any request, as the mirror itself may change.
  const wire::PenInfoRecord held = device->PenInfo;

  // Every reply is the curve record less its last byte: three curve values
  // of 0.25, and for the pen buttons a block header that claims far more
  // records than it carries.
  std::vector<uint8_t> shortReply(sizeof(wire::PenInfoRecord) - 1, 0);
  const float quarter = 0.25f;
  // The quarter differs from each value held (0, 0.5, 0.5, 1), so a page that accepted the
  // truncated record would show it.
  for (size_t offset : {8, 12, 16}) std::memcpy(shortReply.data() + offset, &quarter, sizeof quarter);
  ShownPen afterShortReply;
  {
    // The block ends the server and its client before the broken link is tried.
    test::CannedSettingsServer server;
    ASSERT_TRUE(server.Ready());
    server.SetReply(shortReply);
    CSettingsLinkClient client;
    // Replaced by an empty function so that the client does not start a service of its own.
    client.LaunchService = [] {};
    ASSERT_TRUE(client.OpenSettingsPipe());
    host.UseLink(client);
    afterShortReply = restore();
    // The host goes back to the fake link before the client leaves its scope, so it never refers
    // to a destroyed one.
    host.UseLink(link);
  }
  // Compared byte by byte: a short reply must not be copied even in part into the mirror.
  EXPECT_EQ(std::memcmp(&device->PenInfo, &held, sizeof held), 0);

  // The service gone: a client whose pipe is not there.
  CSettingsLinkClient broken;
  broken.LaunchService = [] {};
  host.UseLink(broken);
  const ShownPen afterBrokenLink = restore();
  host.UseLink(link);

  EXPECT_EQ(afterShortReply, afterBrokenLink);
  EXPECT_EQ(afterShortReply, before);
  // The comparisons above would also pass if the three states were equally wrong; this ties them
  // to the curve from SetUp.
  EXPECT_FLOAT_EQ(afterShortReply.curve.middleX, 0.5f);
}

TEST(FunctionMenuTest, MenusHaveTheirPositionalStructure) {
  struct Expected {
    UINT menu;
    std::vector<int> entries;  // sub-menu size, 0 for an item, -1 for a separator
  };
  // Menu 186 has five sub-menus with 18 commands between them, a separator and two plain items.
  // Menu 203 is flat, with four items, a separator and two more.
  const Expected menus[] = {{186, {6, 3, 4, 4, 1, -1, 0, 0}}, {203, {0, 0, 0, 0, -1, 0, 0}}};
  for (const Expected& e : menus) {
    ui::CCustomComboBox combo;
    ASSERT_TRUE(combo.LoadMenuItems(e.menu, 32798, 135));
    HMENU list = combo.ListMenu();
    // An ASSERT, since the loop uses the menu's own count to index the expected entries.
    ASSERT_EQ(GetMenuItemCount(list), static_cast<int>(e.entries.size())) << e.menu;
    for (int i = 0; i < GetMenuItemCount(list); ++i) {
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_ID | MIIM_STATE;
      // TRUE asks by position, because separators and sub-menus have no command of their own to be
      // found by.
      ASSERT_TRUE(GetMenuItemInfoW(list, i, TRUE, &info));
      const int expected = e.entries[static_cast<size_t>(i)];
      if (expected < 0) {
        EXPECT_TRUE(info.fType & MFT_SEPARATOR) << e.menu << " " << i;
      } else if (expected > 0) {
        ASSERT_NE(info.hSubMenu, nullptr) << e.menu << " " << i;
        EXPECT_EQ(GetMenuItemCount(info.hSubMenu), expected) << e.menu << " " << i;
        for (int j = 0; j < expected; ++j) {
          const UINT command = GetMenuItemID(info.hSubMenu, j);
          // Each command a user can pick must have a function code; 0 means there is none, and the
          // choice could not be stored.
          EXPECT_NE(FunctionCodeForCommand(command), 0u) << command;
        }
      } else {
        EXPECT_EQ(info.hSubMenu, nullptr);
        EXPECT_NE(FunctionCodeForCommand(info.wID), 0u) << info.wID;
      }
    }
    // No command has been chosen yet, so the caption is the text for no action.
    EXPECT_EQ(combo.CaptionText(), ui::LoadUiText(L"MENU", L"noaction"));
  }
}

}  // namespace
}  // namespace corv
