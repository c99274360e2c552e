// The function page and its key tabs over a device mirror whose link records
// its requests: tabs per tablet, the profile strip and its buttons, adding
// through the chooser, the keys of each tab and their restore. It saves a
// picture of each tab and of both application dialogs in the build folder
// (function-page-*.png, select-application.png, application-setting.png).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "service/device/core/TabletModels.h"
#include "settings/app/XmlPanelLayout.h"
#include "settings/core/DeviceMirror.h"
#include "settings/core/FunctionCodeTable.h"
#include "settings/core/KeyFunctionChoice.h"
#include "settings/display/MonitorTables.h"
#include "settings/pages/ApplicationSettingDlg.h"
#include "settings/pages/keys/FunctionSettingDlg.h"
#include "settings/pages/keys/SelectApplicationDlg.h"
#include "settings/ui/Screen.h"
#include "settings/ui/UiText.h"
#include "settings/ui/skin/CustomComboBox.h"
#include "shared/core/WireText.h"
#include "shared/win/XmlFile.h"
#include "tests/settings/core/FakeSettingsLink.h"
#include "tests/settings/pages/PageTestKit.h"
#include "tests/settings/ui/WineUiEnvironment.h"

namespace corv {
namespace {

using C = SettingsCommand;
using test::AppEntry;
using test::OpenDialogWith;
using test::SaveWindowShot;
constexpr uint64_t kHandle = 21;

wire::KeyFunction Function(uint32_t code, const std::u16string& keyStroke = u"", const std::u16string& path = u"") {
  wire::KeyFunction f{};
  f.FunctionCode = code;
  WriteWireText(f.KeyStroke, kKeyStrokeUnits, keyStroke);
  WriteWireText(f.AppPath, kAppPathUnits, path);
  return f;
}

std::vector<uint8_t> KeyBytes(const std::vector<wire::KeyFunction>& functions) {
  std::vector<uint8_t> bytes(functions.size() * sizeof(wire::KeyFunction));
  std::memcpy(bytes.data(), functions.data(), bytes.size());
  return bytes;
}

std::vector<uint8_t> Repeated(uint32_t code, size_t count) {
  return KeyBytes(std::vector<wire::KeyFunction>(count, Function(code)));
}

std::vector<uint8_t> TouchBytes(const std::vector<wire::KeyFunction>& functions) {
  std::vector<uint8_t> bytes(functions.size() * sizeof(wire::TouchFunction));
  for (size_t i = 0; i < functions.size(); ++i) {
    wire::TouchFunction touch{};
    WriteWireText(touch.TouchName, kTouchNameUnits, u"gesture");
    touch.Function = functions[i];
    std::memcpy(bytes.data() + i * sizeof touch, &touch, sizeof touch);
  }
  return bytes;
}

// A column of keys as the layout file places them.
std::vector<PanelKey> Column(size_t count, int left, int top, int step, const std::vector<std::u16string>& names = {}) {
  std::vector<PanelKey> keys;
  for (size_t i = 0; i < count; ++i) {
    const int t = top + static_cast<int>(i) * step;
    keys.push_back(PanelKey{i < names.size() ? names[i] : u"", left, t, left + 136, t + 24});
  }
  return keys;
}

std::string Show(const Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

// A pixel of window's client area as the screen shows it.
COLORREF ScreenPixel(HWND window, int x, int y) {
  POINT at{x, y};
  ClientToScreen(window, &at);
  HDC screen = GetDC(nullptr);
  const COLORREF color = GetPixel(screen, at.x, at.y);
  ReleaseDC(nullptr, screen);
  return color;
}

bool NearColor(COLORREF a, COLORREF b) {
  const auto close = [](int x, int y) { return x - y <= 3 && y - x <= 3; };
  return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) && close(GetBValue(a), GetBValue(b));
}

std::wstring TextOf(HWND control) {
  wchar_t text[256] = {};
  GetWindowTextW(control, text, 256);
  return text;
}

class FakeProcesses : public ProcessSource {
 public:
  std::vector<uint32_t> ProcessIds() override { return {4, 8}; }
  std::optional<RunningModule> FirstModule(uint32_t id) override {
    if (id == 4) return RunningModule{u"C:\\Apps\\sketch.exe", u"sketch.exe"};
    if (id == 8) return RunningModule{u"C:\\Apps\\paint.exe", u"paint.exe"};
    return std::nullopt;
  }
};

class FunctionPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 900, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(page.CreateModeless(owner));
    ShowWindow(page.Handle(), SW_SHOW);
  }
  void TearDown() override { DestroyWindow(owner); }

  // A tablet with these counts and product, `profiles` profiles (the first
  // for all programs), eight express keys with six records, sixteen soft
  // keys, two dials side by side and three touch keys.
  std::unique_ptr<DeviceMirror> Tablet(uint16_t productId, KeyCounts counts, size_t profiles = 2) {
    test::FakeTablet tablet;
    tablet.info.VendorId = 0x6A1D;
    tablet.info.ProductId = productId;
    tablet.core.HotkeyCount = counts.Hotkeys;
    tablet.core.SoftkeyCount = counts.Softkeys;
    tablet.core.DialCount = counts.Dials;
    tablet.core.TouchCount = counts.Touch;
    tablet.apps = {AppEntry(u"")};
    for (size_t p = 1; p < profiles; ++p) {
      const std::u16string name = u"app" + std::u16string(1, static_cast<char16_t>(u'0' + p));
      tablet.apps.push_back(AppEntry(name + u".exe", u"C:\\Apps\\" + name + u".exe"));
    }
    for (KeyCategory c : kProfileCategories) tablet.arrays[c].resize(profiles);
    for (size_t p = 0; p < profiles; ++p) {
      tablet.arrays[KeyCategory::Hotkey][p] =
          KeyBytes({Function(FUNC_KEYSTROKE, u"{CTRL}{ALT}&z"), Function(FUNC_UNDO), Function(FUNC_REDO),
                    Function(FUNC_FINE_MODE), Function(FUNC_RUN, u"", u"C:\\Apps\\notes.exe"),
                    Function(FUNC_MODE_SWITCH)});
      tablet.arrays[KeyCategory::Softkey][p] = Repeated(FUNC_LEFT_CLICK, 16);
      tablet.arrays[KeyCategory::Dial][p] = KeyBytes(
          {Function(FUNC_DIAL_WHEEL), Function(FUNC_DIAL_ZOOM), Function(FUNC_DIAL_BRUSH_ZOOM),
           Function(FUNC_DIAL_KEYSTROKE, u"{LEFT}&{RIGHT}"), Function(FUNC_DIAL_ZOOM), Function(FUNC_NO_ACTION),
           Function(FUNC_NO_ACTION), Function(FUNC_DIAL_WHEEL)});
      tablet.arrays[KeyCategory::Touch][p] =
          TouchBytes({Function(FUNC_WHEEL_FORWARD), Function(FUNC_RUN, u"", u"C:\\x.exe"),
                      Function(FUNC_KEYSTROKE, u"{CTRL}+")});
    }
    tablet.defaults[KeyCategory::Hotkey] = Repeated(FUNC_NO_ACTION, 6);
    link.tablets[kHandle] = tablet;
    auto device = std::make_unique<DeviceMirror>(kHandle, link);
    EXPECT_TRUE(device->LoadDeviceSettings(nullptr, 1033));
    // Express keys and touch keys stand where the shipped layout puts them
    // on product 2's pictures.
    device->HotkeyKeys = Column(4, 124, 12, 56);
    const std::vector<PanelKey> secondColumn = Column(4, 370, 12, 56);
    device->HotkeyKeys.insert(device->HotkeyKeys.end(), secondColumn.begin(), secondColumn.end());
    device->SoftkeyKeys = Column(8, 120, 16, 48);
    const std::vector<PanelKey> right = Column(8, 380, 16, 48);
    device->SoftkeyKeys.insert(device->SoftkeyKeys.end(), right.begin(), right.end());
    device->DialKeys = Column(4, 120, 40, 60);
    const std::vector<PanelKey> secondDial = Column(4, 380, 40, 60);
    device->DialKeys.insert(device->DialKeys.end(), secondDial.begin(), secondDial.end());
    device->TouchKeys = Column(3, 210, 30, 56, {u"Scroll up", u"Scroll down", u"Zoom"});
    link.requests.clear();
    return device;
  }

  std::vector<std::wstring> TabCaptions() {
    std::vector<std::wstring> captions;
    HWND tabs = page.Item(CFunctionSettingDlg::kTabs);
    for (int i = 0; i < TabCtrl_GetItemCount(tabs); ++i) captions.push_back(test::TabText(tabs, i));
    return captions;
  }
  static std::wstring Caption(const wchar_t* key) { return ui::LoadUiText(L"function_window", key); }
  bool Visible(int id) { return IsWindowVisible(page.Item(id)) != FALSE; }
  bool PageVisible(KeyTab tab) { return IsWindowVisible(page.PageOf(tab).Handle()) != FALSE; }
  std::vector<std::wstring> StripCaptions() {
    std::vector<std::wstring> captions;
    HWND strip = page.Item(CFunctionSettingDlg::kStrip);
    for (int i = 0; i < ListView_GetItemCount(strip); ++i) {
      wchar_t text[128] = {};
      ListView_GetItemText(strip, i, 0, text, 128);
      captions.push_back(text);
    }
    return captions;
  }
  void Click(int id) {
    SendMessageW(page.Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page.Item(id)));
  }
  static ui::CCustomComboBox* Combo(CKeyTabPage& tab, int id) {
    return dynamic_cast<ui::CCustomComboBox*>(ui::Window::FromHandle(GetDlgItem(tab.Handle(), id)));
  }
  static std::wstring TextIn(CKeyTabPage& tab, int id) { return TextOf(GetDlgItem(tab.Handle(), id)); }
  // Shown by the tab, whether or not the tab itself is in front.
  static bool VisibleIn(CKeyTabPage& tab, int id) {
    return (GetWindowLongW(GetDlgItem(tab.Handle(), id), GWL_STYLE) & WS_VISIBLE) != 0;
  }
  // As a click on the tab would.
  void ChooseTab(int index) {
    TabCtrl_SetCurSel(page.Item(CFunctionSettingDlg::kTabs), index);
    page.ShowTab(index);
  }
  void Shoot(const wchar_t* name) {
    RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    test::Pump(200);
    EXPECT_TRUE(SaveWindowShot(page.Handle(), name)) << name;
  }

  test::FakeSettingsLink link;
  FakeProcesses processes;
  test::LinkPageHost host{link};
  HWND owner = nullptr;
  CFunctionSettingDlg page{host, processes};
};

TEST_F(FunctionPageTest, TabsFollowTheTabletsKeysInTheirFixedOrder) {
  struct Case {
    uint16_t product;
    KeyCounts counts;
    std::vector<const wchar_t*> captions;
    std::vector<KeyTab> tabs;
  };
  const Case cases[] = {
      {0x0002, {8, 16, 2, 3}, {L"tab_hotkey", L"tab_softkey", L"tab_dial", L"tab_touch"},
       {KeyTab::Hotkey, KeyTab::Softkey, KeyTab::Dial, KeyTab::Touch}},
      // No dial tab for this product: touch takes the dial tab's place.
      {0x0004, {8, 0, 2, 3}, {L"tab_hotkey", L"tab_touch"}, {KeyTab::Hotkey, KeyTab::Touch}},
      {0x0002, {0, 16, 0, 3}, {L"tab_softkey", L"tab_touch"}, {KeyTab::Softkey, KeyTab::Touch}},
  };
  for (const Case& c : cases) {
    auto device = Tablet(c.product, c.counts);
    page.SetDevice(device.get());
    std::vector<std::wstring> expected;
    for (const wchar_t* key : c.captions) expected.push_back(Caption(key));
    EXPECT_EQ(TabCaptions(), expected) << c.product;
    EXPECT_EQ(page.ShownTabs(), c.tabs);
    EXPECT_TRUE(PageVisible(c.tabs[0]));
    EXPECT_FALSE(PageVisible(c.tabs[1]));
    // The tab at index 1 shows its own page.
    TabCtrl_SetCurSel(page.Item(CFunctionSettingDlg::kTabs), 1);
    NMHDR change{page.Item(CFunctionSettingDlg::kTabs), static_cast<UINT_PTR>(CFunctionSettingDlg::kTabs),
                 static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(page.Handle(), WM_NOTIFY, CFunctionSettingDlg::kTabs, reinterpret_cast<LPARAM>(&change));
    EXPECT_FALSE(PageVisible(c.tabs[0]));
    EXPECT_TRUE(PageVisible(c.tabs[1]));
    EXPECT_TRUE(Visible(CFunctionSettingDlg::kTabs));
    EXPECT_FALSE(Visible(CFunctionSettingDlg::kNoKeysText));
    page.SetDevice(nullptr);
  }

  // No keys at all: only the text saying so.
  auto none = Tablet(0x1002, {});
  page.SetDevice(none.get());
  for (int id : {CFunctionSettingDlg::kTabs, CFunctionSettingDlg::kStrip, CFunctionSettingDlg::kPrevious,
                 CFunctionSettingDlg::kNext, CFunctionSettingDlg::kRemove, CFunctionSettingDlg::kAdd}) {
    EXPECT_FALSE(Visible(id)) << id;
  }
  EXPECT_TRUE(Visible(CFunctionSettingDlg::kNoKeysText));
  EXPECT_EQ(TextOf(page.Item(CFunctionSettingDlg::kNoKeysText)), Caption(L"noShortcutKey"));
  Shoot(L"function-page-no-keys.png");
}

TEST_F(FunctionPageTest, StripAndButtonsFollowTheCurrentProfileAndSendNothing) {
  auto one = Tablet(0x0002, {8, 0, 0, 3}, 1);
  page.SetDevice(one.get());
  EXPECT_EQ(StripCaptions(), std::vector<std::wstring>{Caption(L"allapp")});
  for (int id : {CFunctionSettingDlg::kPrevious, CFunctionSettingDlg::kNext, CFunctionSettingDlg::kRemove})
    EXPECT_FALSE(IsWindowEnabled(page.Item(id))) << id;
  EXPECT_TRUE(IsWindowEnabled(page.Item(CFunctionSettingDlg::kAdd)));

  auto three = Tablet(0x0002, {8, 0, 0, 3}, 3);
  three->CurrentProfile = 1;
  page.SetDevice(three.get());
  EXPECT_EQ(StripCaptions(), (std::vector<std::wstring>{Caption(L"others"), L"app1.exe", L"app2.exe"}));
  for (int id : {CFunctionSettingDlg::kPrevious, CFunctionSettingDlg::kNext, CFunctionSettingDlg::kRemove,
                 CFunctionSettingDlg::kAdd})
    EXPECT_TRUE(IsWindowEnabled(page.Item(id))) << id;
  EXPECT_EQ(ListView_GetNextItem(page.Item(CFunctionSettingDlg::kStrip), -1, LVNI_SELECTED), 1);

  Click(CFunctionSettingDlg::kNext);
  EXPECT_EQ(three->CurrentProfile, 2u);
  EXPECT_FALSE(IsWindowEnabled(page.Item(CFunctionSettingDlg::kNext)));
  // The express-key tab shows the keys of the profile now current.
  EXPECT_EQ(page.PageOf(KeyTab::Hotkey).Device(), three.get());
  Click(CFunctionSettingDlg::kNext);  // already the last
  EXPECT_EQ(three->CurrentProfile, 2u);
  Click(CFunctionSettingDlg::kPrevious);
  Click(CFunctionSettingDlg::kPrevious);
  EXPECT_EQ(three->CurrentProfile, 0u);
  Click(CFunctionSettingDlg::kRemove);  // profile 0 stays
  EXPECT_EQ(three->Profiles.size(), 3u);

  // A click on the strip beside the icons keeps the current profile chosen.
  ListView_SetItemState(page.Item(CFunctionSettingDlg::kStrip), -1, 0, LVIS_SELECTED);
  page.OnStripClicked();
  EXPECT_EQ(ListView_GetNextItem(page.Item(CFunctionSettingDlg::kStrip), -1, LVNI_SELECTED), 0);
  ListView_SetItemState(page.Item(CFunctionSettingDlg::kStrip), 2, LVIS_SELECTED, LVIS_SELECTED);
  page.OnStripClicked();
  EXPECT_EQ(three->CurrentProfile, 2u);
  EXPECT_TRUE(link.requests.empty());

  // Removing the last profile makes the new last one current, and is saved.
  Click(CFunctionSettingDlg::kRemove);
  EXPECT_EQ(three->Profiles.size(), 2u);
  EXPECT_EQ(three->CurrentProfile, 1u);
  ASSERT_FALSE(link.requests.empty());
  EXPECT_EQ(link.requests.front().command, C::SetUserSettingAppList);
  EXPECT_EQ(link.requests.back().command, C::SaveUserSetting);
  EXPECT_EQ(link.tablets[kHandle].apps.size(), 2u);
  EXPECT_EQ(StripCaptions().size(), 2u);
  page.SetDevice(nullptr);
}

// What the chooser does when the timer fires inside its loop.
int g_chooserLine = -1;  // -1: OK with nothing picked
bool g_chooserShot = false;

void CALLBACK AnswerChooser(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND chooser = OpenDialogWith(CSelectApplicationDlg::kList);
  if (!chooser) return;
  KillTimer(nullptr, timer);
  if (g_chooserLine < 0) {
    PostMessageW(chooser, WM_COMMAND, CSelectApplicationDlg::kOk, 0);
    return;
  }
  SendDlgItemMessageW(chooser, CSelectApplicationDlg::kList, LB_SETCURSEL, g_chooserLine, 0);
  SendMessageW(chooser, WM_COMMAND, MAKEWPARAM(CSelectApplicationDlg::kList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(chooser, CSelectApplicationDlg::kList)));
  // Looked at once the dialog has painted its choice.
  SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR again, DWORD) {
    KillTimer(nullptr, again);
    HWND open = OpenDialogWith(CSelectApplicationDlg::kList);
    if (!open) return;
    RedrawWindow(open, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    g_chooserShot = SaveWindowShot(open, L"select-application.png");
    PostMessageW(open, WM_COMMAND, CSelectApplicationDlg::kOk, 0);
  });
}

TEST_F(FunctionPageTest, AddingTakesTheChoosersProgramAndRefusesWhatCannotBeAProfile) {
  auto device = Tablet(0x0002, {8, 0, 0, 3}, 2);
  page.SetDevice(device.get());

  // A running program picked from the list: a profile of its own, current.
  g_chooserLine = 0;
  SetTimer(nullptr, 0, 100, AnswerChooser);
  Click(CFunctionSettingDlg::kAdd);
  ASSERT_EQ(device->Profiles.size(), 3u);
  EXPECT_EQ(ReadWireText(device->Profiles[2]->Entry.FullPath, kAppFullPathUnits), u"C:\\Apps\\sketch.exe");
  EXPECT_EQ(device->CurrentProfile, 2u);
  EXPECT_EQ(StripCaptions().back(), L"sketch.exe");
  EXPECT_EQ(link.requests.back().command, C::SaveUserSetting);
  EXPECT_TRUE(g_chooserShot);

  // The same program again, and OK with nothing picked: nothing is added or
  // sent, and the last profile stays current.
  for (int line : {0, -1}) {
    link.requests.clear();
    device->CurrentProfile = 0;
    page.SetDevice(device.get());
    g_chooserLine = line;
    SetTimer(nullptr, 0, 100, AnswerChooser);
    Click(CFunctionSettingDlg::kAdd);
    EXPECT_EQ(device->Profiles.size(), 3u);
    EXPECT_TRUE(link.requests.empty());
    EXPECT_EQ(device->CurrentProfile, 2u);
  }
}

TEST_F(FunctionPageTest, AddIsDisabledAtEightProfiles) {
  auto device = Tablet(0x0002, {8, 0, 0, 3}, 8);
  device->CurrentProfile = 7;
  page.SetDevice(device.get());
  EXPECT_FALSE(IsWindowEnabled(page.Item(CFunctionSettingDlg::kAdd)));
  page.AddProfile();  // no chooser opens, nothing is sent
  EXPECT_TRUE(link.requests.empty());
  EXPECT_EQ(device->Profiles.size(), 8u);
}

TEST_F(FunctionPageTest, ExpressKeysShowTheirFunctionsAndKeysWithoutARecordAreHidden) {
  auto device = Tablet(0x0002, {8, 16, 2, 3});
  device->CurrentProfile = 1;
  page.SetDevice(device.get());
  CKeyTabPage& tab = page.PageOf(KeyTab::Hotkey);
  EXPECT_EQ(tab.KeyCount(), 8u);
  EXPECT_EQ(tab.PanelPicture(), 223);
  EXPECT_EQ(TextIn(tab, 33020), L"K1:");
  EXPECT_EQ(TextIn(tab, 33027), L"K8:");
  // The key-stroke text exactly as stored, under its drop-down.
  ASSERT_NE(Combo(tab, 33000), nullptr);
  EXPECT_EQ(Combo(tab, 33000)->CheckedCommand(), 32786u);
  EXPECT_EQ(Combo(tab, 33000)->CaptionText(), ui::LoadUiText(L"MENU", L"keyboard..."));
  EXPECT_EQ(TextIn(tab, 33040), L"{CTRL}{ALT}&z");
  EXPECT_TRUE(VisibleIn(tab, 33040));
  EXPECT_FALSE(VisibleIn(tab, 33041));
  // A function no menu offers: no check mark, no caption.
  EXPECT_EQ(Combo(tab, 33003)->CheckedCommand(), 0u);
  EXPECT_EQ(Combo(tab, 33003)->CaptionText(), L"");
  EXPECT_EQ(TextIn(tab, 33044), L"C:\\Apps\\notes.exe");
  // The block holds six records: keys 7 and 8 are hidden and left alone.
  EXPECT_TRUE(VisibleIn(tab, 33005));
  EXPECT_FALSE(VisibleIn(tab, 33006));
  EXPECT_FALSE(VisibleIn(tab, 33027));
  tab.OnComboCommand(33007, 32779);
  EXPECT_TRUE(link.requests.empty());

  // A choice sends the whole block of the profile shown, then saves.
  SendMessageW(GetDlgItem(tab.Handle(), 33001), WM_COMMAND, 32791, 0);
  ASSERT_EQ(link.Commands(), (std::vector<C>{C::SetUserSettingHotkeyData, C::SaveUserSetting}));
  EXPECT_EQ(link.requests[0].profileIndex, 1u);
  EXPECT_EQ(link.requests[0].count, 6u);
  EXPECT_EQ(KeyFunctionOfKey(device->Profiles[1]->HotkeyData, 1)->FunctionCode, FUNC_MODE_SWITCH);

  // "Default" on K4 resets that key only, and shows what came back.
  link.requests.clear();
  SendMessageW(GetDlgItem(tab.Handle(), 33003), WM_COMMAND, 32799, 0);
  ASSERT_EQ(link.Commands(), (std::vector<C>{C::ResetUserSettingHotkeyData, C::SaveUserSetting}));
  EXPECT_EQ(link.requests[0].resetItem, 3);
  EXPECT_EQ(Combo(tab, 33003)->CheckedCommand(), 32798u);
  EXPECT_EQ(Combo(tab, 33000)->CheckedCommand(), 32786u);
  Shoot(L"function-page-express-keys.png");

  // Restore resets the whole tab; a reply with fewer records hides the keys
  // beyond it.
  link.requests.clear();
  link.tablets[kHandle].arrays[KeyCategory::Hotkey][1].resize(4 * sizeof(wire::KeyFunction));
  SendMessageW(tab.Handle(), WM_COMMAND, MAKEWPARAM(1126, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(tab.Handle(), 1126)));
  ASSERT_EQ(link.Commands(), (std::vector<C>{C::ResetUserSettingHotkeyData, C::SaveUserSetting}));
  EXPECT_EQ(link.requests[0].resetItem, -1);
  EXPECT_EQ(link.requests[0].profileIndex, 1u);
  EXPECT_EQ(Combo(tab, 33000)->CheckedCommand(), 32798u);
  EXPECT_FALSE(VisibleIn(tab, 33040));
  EXPECT_TRUE(VisibleIn(tab, 33003));
  EXPECT_FALSE(VisibleIn(tab, 33004));
  EXPECT_FALSE(VisibleIn(tab, 33024));

  // A second device call leaves one set of controls.
  page.SetDevice(device.get());
  page.SetDevice(device.get());
  int combos = 0;
  for (HWND child = GetWindow(tab.Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    combos += GetDlgCtrlID(child) >= 33000 && GetDlgCtrlID(child) < 33020;
  EXPECT_EQ(combos, 8);
}

TEST_F(FunctionPageTest, SoftDialAndTouchTabsLabelAndFrameTheirKeys) {
  auto device = Tablet(0x0002, {8, 16, 2, 3});
  page.SetDevice(device.get());

  CKeyTabPage& soft = page.PageOf(KeyTab::Softkey);
  EXPECT_EQ(soft.KeyCount(), 16u);
  EXPECT_EQ(TextIn(soft, 33230 + 15), L"K16:");
  EXPECT_EQ(Combo(soft, 33210 + 15)->CheckedCommand(), 32779u);
  ChooseTab(1);
  Shoot(L"function-page-soft-keys.png");

  CKeyTabPage& dial = page.PageOf(KeyTab::Dial);
  EXPECT_EQ(dial.KeyCount(), 8u);
  EXPECT_EQ(TextIn(dial, 33145), Caption(L"tab_dial") + L"0");
  EXPECT_EQ(TextIn(dial, 33146), Caption(L"tab_dial") + L"1");
  EXPECT_EQ(TextIn(dial, 33170), L"D0:");
  EXPECT_EQ(TextIn(dial, 33177), L"D7:");
  EXPECT_EQ(TextIn(dial, 33193), L"{LEFT}&{RIGHT}");
  EXPECT_TRUE(VisibleIn(dial, 33193));
  // The group boxes' ids never meet the drop-downs'.
  ASSERT_NE(Combo(dial, 33150), nullptr);
  ASSERT_NE(Combo(dial, 33152), nullptr);
  // "Wheel" for dial 1, mode 2 writes record 6 of the dial block.
  SendMessageW(GetDlgItem(dial.Handle(), 33156), WM_COMMAND, 32803, 0);
  EXPECT_EQ(KeyFunctionOfKey(device->Profiles[0]->DialData, 6)->FunctionCode, FUNC_DIAL_WHEEL);
  EXPECT_EQ(link.Commands(), (std::vector<C>{C::SetUserSettingDialData, C::SaveUserSetting}));
  ChooseTab(2);
  Shoot(L"function-page-dials.png");

  CKeyTabPage& touch = page.PageOf(KeyTab::Touch);
  EXPECT_EQ(touch.PanelPicture(), 226);
  EXPECT_EQ(TextIn(touch, 33080), L"Scroll up");
  EXPECT_EQ(TextIn(touch, 1143), Caption(L"touchgesture"));
  EXPECT_FALSE(VisibleIn(touch, 33101));  // "run" shows no line on this tab
  EXPECT_EQ(TextIn(touch, 33102), L"{CTRL}+");
  // The touch key keeps its name when its function changes.
  link.requests.clear();
  SendMessageW(GetDlgItem(touch.Handle(), 33060), WM_COMMAND, 32780, 0);
  const wire::TouchFunction* stored = device->Profiles[0]->TouchData.TouchFunctionAt(0);
  EXPECT_EQ(stored->Function.FunctionCode, FUNC_RIGHT_CLICK);
  EXPECT_EQ(ReadWireText(stored->TouchName, kTouchNameUnits), u"gesture");
  // Restore on the touch tab sends its own reset for every key.
  link.requests.clear();
  touch.RestoreDefault();
  ASSERT_EQ(link.Commands(), (std::vector<C>{C::ResetUserSettingTouchData, C::SaveUserSetting}));
  EXPECT_EQ(link.requests[0].resetItem, -1);
  ChooseTab(3);
  Shoot(L"function-page-touch.png");
}

// Every model's keys where the shipped layout file puts them, on the tabs at
// their real size: every drop-down, label, description line and dial frame
// inside the picture frame, the part of the tab the panel picture shows (the
// restore button's row is below it). Every key holds a function with a
// description line, so every control of the layout is shown. Saves the
// express-key tabs of an 8-key and a 9-key tablet and of the 8-key tablet
// that shares the 9-key one's picture, the 6A2E tablet's dial tab and
// product 2's touch tab (function-page-panel-*.png).
TEST_F(FunctionPageTest, ShippedPanelsKeepEveryKeyInsideThePictureFrame) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  const std::wstring path = ui::AppFolder() + L"\\res\\layout_panel.xml";
  XmlFile file(path.c_str());
  ASSERT_EQ(file.Load(), 0);
  const XmlPanelLayout layout(file);
  const struct {
    uint16_t vendor, product;
    KeyTab tab;
    const wchar_t* name;
  } shots[] = {{0x6A1D, 0x0002, KeyTab::Hotkey, L"function-page-panel-8-express-keys.png"},
               {0x6A1D, 0x1003, KeyTab::Hotkey, L"function-page-panel-9-express-keys.png"},
               {0x6A2E, 0x1001, KeyTab::Dial, L"function-page-panel-6a2e-dial.png"},
               {0x6A1D, 0x1004, KeyTab::Hotkey, L"function-page-panel-8-on-9-express-keys.png"},
               {0x6A1D, 0x0002, KeyTab::Touch, L"function-page-panel-touch.png"}};
  size_t shot = 0;
  // Each tablet's mirror lives until the page has taken the next one.
  std::vector<std::unique_ptr<DeviceMirror>> devices;
  for (const TabletModel& model : TabletModels()) {
    test::FakeTablet tablet = test::FakeTabletOf(model);
    tablet.apps = {AppEntry(u"")};
    tablet.arrays[KeyCategory::PenButton] = {{}};
    const wire::KeyFunction keyStroke = Function(FUNC_KEYSTROKE, u"{CTRL}z");
    tablet.arrays[KeyCategory::Hotkey] = {KeyBytes(std::vector<wire::KeyFunction>(model.HotkeyCount, keyStroke))};
    tablet.arrays[KeyCategory::Softkey] = {KeyBytes(std::vector<wire::KeyFunction>(model.SoftkeyCount, keyStroke))};
    tablet.arrays[KeyCategory::Dial] = {KeyBytes(
        std::vector<wire::KeyFunction>(4u * model.DialCount, Function(FUNC_DIAL_KEYSTROKE, u"{LEFT}&{RIGHT}")))};
    tablet.arrays[KeyCategory::Touch] = {TouchBytes(std::vector<wire::KeyFunction>(model.TouchCount, keyStroke))};
    link.tablets[kHandle] = tablet;
    DeviceMirror& device = *devices.emplace_back(std::make_unique<DeviceMirror>(kHandle, link));
    ASSERT_TRUE(device.LoadDeviceSettings(&layout, 1033));
    page.SetDevice(&device);
    char modelName[16];
    std::snprintf(modelName, sizeof modelName, "%04X_%04X", model.VendorId, model.ProductId);
    for (size_t index = 0; index < page.ShownTabs().size(); ++index) {
      const KeyTab tab = page.ShownTabs()[index];
      CKeyTabPage& keys = page.PageOf(tab);
      SCOPED_TRACE(std::string(modelName) + " tab " + std::to_string(static_cast<int>(tab)));
      const Rect frame = ui::ChildRectInParent(GetDlgItem(keys.Handle(), keys.Ids().PictureFrameId));
      RECT client{};
      GetClientRect(keys.Handle(), &client);
      // The frame covers the panel the layout file and the pictures are
      // made for.
      EXPECT_TRUE(frame.left <= 0 && frame.top <= 0 &&
                  frame.right * kKeyTabDesignWidth >= kKeyPanelDesignRight * client.right &&
                  frame.bottom * kKeyTabDesignHeight >= kKeyPanelDesignBottom * client.bottom)
          << "frame " << Show(frame) << " on a tab of " << client.right << " x " << client.bottom;
      size_t controls = 0;
      for (HWND child = GetWindow(keys.Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        const int first = keys.Ids().FirstComboId;
        const bool keyControl = id >= first && id < first + 3 * static_cast<int>(kMaxKeysPerTab);
        const bool dialFrame = tab == KeyTab::Dial && id >= 33145 && id < 33150;  // the dials' group boxes
        if (!(keyControl || dialFrame) || !(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        ++controls;
        const Rect r = ui::ChildRectInParent(child);
        EXPECT_TRUE(r.left >= frame.left && r.top >= frame.top && r.right <= frame.right && r.bottom <= frame.bottom)
            << "control " << id << " " << Show(r) << " beyond the frame " << Show(frame);
      }
      EXPECT_EQ(controls, 3 * keys.KeyCount() + (tab == KeyTab::Dial ? keys.KeyCount() / 4 : 0));
      for (const auto& s : shots) {
        if (s.vendor != model.VendorId || s.product != model.ProductId || s.tab != tab) continue;
        ChooseTab(static_cast<int>(index));
        Shoot(s.name);
        ++shot;
        if (tab != KeyTab::Dial) continue;
        // Inside the first dial's group box, between the first mode's label
        // and its drop-down, the tab shows what the label does beside its
        // text: the panel picture, not a patch of the page's background.
        const Rect label = ui::ChildRectInParent(GetDlgItem(keys.Handle(), 33170));
        const Rect combo = ui::ChildRectInParent(GetDlgItem(keys.Handle(), 33150));
        const COLORREF onLabel = ScreenPixel(keys.Handle(), label.left + 2, label.top + 2);
        const COLORREF inBox = ScreenPixel(keys.Handle(), (label.right + combo.left) / 2, (combo.top + combo.bottom) / 2);
        EXPECT_TRUE(NearColor(onLabel, inBox)) << std::hex << onLabel << " on the label, " << inBox << " in the box";
      }
    }
  }
  page.SetDevice(nullptr);
  EXPECT_EQ(shot, std::size(shots));
  CoUninitialize();
}

TEST(ApplicationSettingDialogLook, ShowsProgramPathAndIcon) {
  wchar_t folder[MAX_PATH] = {};
  GetSystemDirectoryW(folder, MAX_PATH);
  const std::wstring program = std::wstring(folder) + L"\\notepad.exe";
  static bool saved = false;
  saved = false;
  SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = OpenDialogWith(CApplicationSettingDlg::kPathEdit);
    if (!dialog) return;
    KillTimer(nullptr, timer);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    saved = SaveWindowShot(dialog, L"application-setting.png");
    PostMessageW(dialog, WM_COMMAND, CApplicationSettingDlg::kCancel, 0);
  });
  CApplicationSettingDlg dialog(std::u16string(program.begin(), program.end()));
  EXPECT_EQ(dialog.RunModal(nullptr), IDCANCEL);
  EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace corv
