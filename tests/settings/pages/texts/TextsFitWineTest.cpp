// Every text the pages and their dialogs show in a control of fixed size,
// in each of the ten language files, measured in the font the control really
// has and held against the room the control gives it. A cut text fails with
// its language, dialog, control, text, and the width it needs and has.
//
// How each kind of control is judged:
// - plain statics: the text laid out as the static lays it out (one line, or
//   broken at words when the style wraps) must fit its width and height;
// - check boxes and radio buttons: one line beside the box; push buttons:
//   one line inside the edges; group boxes: the caption on the top edge;
// - our skinned captions, picture buttons and drop-downs shrink or wrap their
//   texts themselves (FittedText): they are drawn, and fit when that layout
//   fits; a drop-down is drawn with each item of its list, since any of them
//   can become its caption;
// - tab strips: every tab must lie inside the strip, its text inside its tab;
// - edits, lists, list views and trackbars scroll or clip by design and are
//   not judged.
//
// The pages scale their layout to the primary screen while the controls' own
// font keeps its size, so a text that fits on a large screen can be cut on a
// laptop's: the pages are checked on each common screen size, the display
// switched to it for real. The display must offer those modes (the test
// runner's screen-size display does, tests/wine-env.sh).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "service/device/core/TabletModels.h"
#include "settings/app/XmlPanelLayout.h"
#include "settings/core/DesignScale.h"
#include "settings/core/DeviceMirror.h"
#include "settings/core/FunctionCodeTable.h"
#include "settings/pages/ApplicationSettingDlg.h"
#include "settings/pages/DialKeyboardSettingDlg.h"
#include "settings/pages/KeyboardSettingDlg.h"
#include "settings/pages/about/AboutSettingDlg.h"
#include "settings/pages/about/DiagnoseToolDlg.h"
#include "settings/pages/about/SoftUpdateDlg.h"
#include "settings/pages/keys/FunctionSettingDlg.h"
#include "settings/pages/keys/SelectApplicationDlg.h"
#include "settings/pages/mapping/MapSettingDlg.h"
#include "settings/pages/mapping/MonitorSettingDlg.h"
#include "settings/pages/mapping/ScreenSettingDlg.h"
#include "settings/pages/mapping/WorkAreaSettingDlg.h"
#include "settings/pages/pen/PenSettingDlg.h"
#include "settings/ui/FontFace.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/Screen.h"
#include "settings/ui/UiText.h"
#include "settings/ui/skin/Caption.h"
#include "settings/ui/skin/CustomButton.h"
#include "settings/ui/skin/CustomComboBox.h"
#include "shared/core/WireText.h"
#include "shared/win/XmlFile.h"
#include "tests/settings/core/FakeSettingsLink.h"
#include "tests/settings/pages/PageTestKit.h"
#include "tests/settings/pages/mapping/MappingTestHost.h"
#include "tests/settings/ui/WineUiEnvironment.h"

namespace corv {
namespace {

struct Language {
  uint16_t id;
  const char* file;
};
constexpr Language kLanguages[] = {{1033, "English"}, {2052, "Chinesesimplified"}, {1028, "ChineseTranditional"},
                                   {1041, "Japanese"}, {1031, "German"},           {1036, "French"},
                                   {1042, "Korean"},   {1049, "Russian"},          {1034, "Spanish"},
                                   {1040, "Italian"}};

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::wstring TextOf(HWND control) {
  wchar_t text[256] = {};
  GetWindowTextW(control, text, 256);
  return text;
}

std::wstring ClassOf(HWND control) {
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  return name;
}

// The room a text takes in font, laid out by DrawText with flags: one line,
// or broken at words into width when DT_WORDBREAK is among them.
SIZE Laid(HFONT font, const std::wstring& text, UINT flags, int width) {
  ui::MemoryDC dc(nullptr);
  ui::SelectedObject selected(dc.Get(), font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  RECT r{0, 0, width, 0};
  DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &r, flags | DT_CALCRECT);
  return {r.right, r.bottom};
}

HFONT FontOf(HWND control) { return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)); }

// The leaf commands of a menu, submenus included.
void LeafCommands(HMENU menu, std::vector<UINT>& commands) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      LeafCommands(sub, commands);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    if (id != 0 && id != static_cast<UINT>(-1)) commands.push_back(id);
  }
}

// Collects the cut texts of dialogs in one language.
class FitCheck {
 public:
  explicit FitCheck(const Language& language) : language_(language.file) {}

  // The direct children of dialog (child dialogs are checked on their own).
  void Dialog(HWND dialog, const std::string& name) {
    ASSERT_TRUE(IsWindow(dialog)) << name;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      ++controls_;
      Control(child, name);
    }
  }

  const std::vector<std::string>& Cuts() const { return cuts_; }
  int Controls() const { return controls_; }

 private:
  void Control(HWND control, const std::string& dialog) {
    const std::wstring kind = ClassOf(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const int id = GetDlgCtrlID(control);
    RECT client{};
    GetClientRect(control, &client);
    ui::Window* ours = ui::Window::FromHandle(control);
    if (auto* combo = dynamic_cast<ui::CCustomComboBox*>(ours)) return DropDown(*combo, client, dialog, id);
    if (auto* button = dynamic_cast<ui::CCustomButton*>(ours)) {
      button->Render(Canvas(client), client.right, client.bottom);
      return Fitted(button->TextLayout(), button->skin.text, client.right, dialog, id);
    }
    if (auto* caption = dynamic_cast<ui::CCaption*>(ours)) {
      caption->Render(Canvas(client), client.right, client.bottom);
      return Fitted(caption->TextLayout(), TextOf(control), client.right, dialog, id);
    }
    if (kind == L"SysTabControl32") return Tabs(control, client, dialog, id);
    const std::wstring text = TextOf(control);
    if (text.empty()) return;
    const HFONT font = FontOf(control);
    if (_wcsicmp(kind.c_str(), L"Static") == 0) {
      const LONG type = style & SS_TYPEMASK;
      if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP &&
          type != SS_SIMPLE)
        return;
      const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
      const bool wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
      return Plain(font, text, (wraps ? DT_WORDBREAK : DT_SINGLELINE) | DT_EXPANDTABS | prefix, client.right,
                   client.bottom, dialog, id);
    }
    if (_wcsicmp(kind.c_str(), L"Button") == 0) {
      const LONG type = style & BS_TYPEMASK;
      const UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
      switch (type) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
          // The box, 13 pixels, and the gap after it.
          return Plain(font, text, lines, client.right - kBoxAndGap, client.bottom, dialog, id);
        case BS_GROUPBOX:
          // The caption sits on the frame, inset from either end.
          return Plain(font, text, DT_SINGLELINE, client.right - 2 * kGroupInset, client.bottom, dialog, id);
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
          return Plain(font, text, lines, client.right - 2 * kButtonEdge, client.bottom, dialog, id);
        default:
          return;
      }
    }
  }

  static constexpr int kBoxAndGap = 13 + 4;
  static constexpr int kGroupInset = 8;
  static constexpr int kButtonEdge = 3;

  void Plain(HFONT font, const std::wstring& text, UINT flags, int width, int height, const std::string& dialog,
             int id) {
    const SIZE one = Laid(font, text, flags & ~DT_WORDBREAK | DT_SINGLELINE, width);
    const SIZE laid = Laid(font, text, flags, width);
    if (laid.cx <= width && laid.cy <= height) return;
    Cut(dialog, id, text, one.cx, width,
        laid.cy > height ? " (" + std::to_string(laid.cy) + " px high, has " + std::to_string(height) + " px)" : "");
  }

  void Fitted(const TextFit& fit, const std::wstring& text, int width, const std::string& dialog, int id) {
    if (fit.fits || text.empty()) return;
    ui::OwnedFont font(ui::CreateFaceFont(fit.fontHeight, ui::kUiFaceName));
    Cut(dialog, id, text, Laid(font.Get(), text, DT_SINGLELINE | DT_NOPREFIX, width).cx, width,
        " (drawn with an ellipsis even at " + std::to_string(fit.fontHeight) + " px)");
  }

  void DropDown(ui::CCustomComboBox& combo, const RECT& client, const std::string& dialog, int id) {
    std::vector<UINT> commands;
    HMENU list = combo.ListMenu();
    if (list) LeafCommands(list, commands);
    const uint32_t checked = combo.CheckedCommand();
    for (UINT command : commands) {
      // A caption in a drop-down of the same size lays out the same: the key
      // tabs hold dozens of drop-downs of one menu, each drawn once.
      wchar_t caption[256] = {};
      GetMenuStringW(list, command, caption, 256, MF_BYCOMMAND);
      if (!dropDownsDrawn_.emplace(client.right, client.bottom, combo.iconImage.Width(), caption).second) continue;
      combo.SetCheckedCommand(command);
      combo.Render(Canvas(client), client.right, client.bottom);
      Fitted(combo.TextLayout(), combo.CaptionText(), client.right, dialog, id);
    }
    combo.SetCheckedCommand(checked);
  }

  void Tabs(HWND strip, const RECT& client, const std::string& dialog, int id) {
    const HFONT font = FontOf(strip);
    for (int i = 0; i < TabCtrl_GetItemCount(strip); ++i) {
      const std::wstring text = test::TabText(strip, i);
      RECT tab{};
      TabCtrl_GetItemRect(strip, i, &tab);
      const int needed = Laid(font, text, DT_SINGLELINE, 0).cx;
      if (tab.right > client.right)
        Cut(dialog, id, text, tab.right, client.right, " (tab " + std::to_string(i) + " beyond the strip)");
      else if (needed > tab.right - tab.left - 2 * kButtonEdge)
        Cut(dialog, id, text, needed, tab.right - tab.left - 2 * kButtonEdge, " (tab " + std::to_string(i) + ")");
    }
  }

  HDC Canvas(const RECT& client) {
    canvas_ = std::make_unique<Canvas_>(client.right, client.bottom);
    return canvas_->dc.Get();
  }

  void Cut(const std::string& dialog, int id, const std::wstring& text, int needed, int available,
           const std::string& note) {
    cuts_.push_back(language_ + ", " + dialog + ", control " + std::to_string(id) + ": \"" + Utf8(text) +
                    "\" needs " + std::to_string(needed) + " px, has " + std::to_string(available) + " px" + note);
  }

  struct Canvas_ {
    Canvas_(int width, int height)
        : dc(nullptr), bitmap(CreateBitmap(width > 0 ? width : 1, height > 0 ? height : 1, 1, 32, nullptr)),
          selected(dc.Get(), bitmap.Get()) {}
    ui::MemoryDC dc;
    ui::OwnedBitmap bitmap;
    ui::SelectedObject selected;
  };

  std::string language_;
  std::vector<std::string> cuts_;
  std::set<std::tuple<int, int, int, std::wstring>> dropDownsDrawn_;
  std::unique_ptr<Canvas_> canvas_;
  int controls_ = 0;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// The primary screens of common desktops and laptops, the smallest included.
constexpr ScreenSize kScreenSizes[] = {{1280, 720}, {1366, 768}, {1280, 1024}, {1600, 900}, {1920, 1080}, {2560, 1440}};

std::string SizeName(const ScreenSize& size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy); }

}  // namespace

// How GoogleTest names a test's screen size; found beside the type.
static void PrintTo(const ScreenSize& size, std::ostream* out) { *out << SizeName(size); }

namespace {

// Each test runs in every language and leaves the English file chosen.
class TextsFit : public ::testing::Test {
 protected:
  void TearDown() override { ui::ChooseLanguageFile(ui::AppFolder(), 1033); }

  template <typename CheckLanguage>
  void InEveryLanguage(CheckLanguage check) {
    std::vector<std::string> cuts;
    for (const Language& language : kLanguages) {
      ui::ChooseLanguageFile(ui::AppFolder(), language.id);
      FitCheck fit(language);
      check(language, fit);
      EXPECT_GT(fit.Controls(), 0) << language.file;
      cuts.insert(cuts.end(), fit.Cuts().begin(), fit.Cuts().end());
    }
    EXPECT_TRUE(cuts.empty()) << "Texts cut:\n" << Joined(cuts);
  }
};

// The pages' tests run once on each screen size, the display in that mode.
class TextsFitOnScreen : public TextsFit, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  static void TearDownTestSuite() { ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr); }

  void SetUp() override {
    const ScreenSize size = GetParam();
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(size.cx);
    mode.dmPelsHeight = static_cast<DWORD>(size.cy);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    ASSERT_EQ(ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_FULLSCREEN, nullptr), DISP_CHANGE_SUCCESSFUL)
        << "the display offers no " << SizeName(size) << " mode (run on the screen-size display of tests/wine-env.sh)";
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), size.cx);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), size.cy);
  }

  // A name for a screenshot of this size.
  static std::wstring ShotName(const std::string& what) {
    const std::string name = "texts-" + what + "-" + SizeName(GetParam()) + ".png";
    return std::wstring(name.begin(), name.end());
  }
};

// The checker itself: what a static, a check box and a push button show is
// measured in their own font, and a wrapping static may use its lines.
TEST_F(TextsFit, CheckerFindsACutTextAndPassesOneThatFits) {
  test::ParentWindow parent;
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  struct Case {
    const wchar_t* kind;
    LONG style;
    const wchar_t* text;
    int width, height;
    bool cut;
  } cases[] = {
      {L"STATIC", SS_LEFTNOWORDWRAP, L"A rather long label", 40, 16, true},
      {L"STATIC", SS_LEFTNOWORDWRAP, L"Short", 200, 16, false},
      {L"STATIC", SS_LEFT, L"Two words", 40, 60, false},   // wraps onto its lines
      {L"STATIC", SS_LEFT, L"Two words", 40, 14, true},    // but not in one line's height
      {L"STATIC", SS_LEFT, L"Unbreakable", 20, 200, true},  // a word wider than the box
      {L"BUTTON", BS_AUTOCHECKBOX, L"Check me", 30, 16, true},
      {L"BUTTON", BS_PUSHBUTTON, L"Press", 120, 24, false},
  };
  for (const Case& c : cases) {
    HWND control = CreateWindowExW(0, c.kind, c.text, WS_CHILD | WS_VISIBLE | c.style, 0, 0, c.width, c.height,
                                   parent.hwnd, reinterpret_cast<HMENU>(7), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    FitCheck fit(kLanguages[0]);
    fit.Dialog(parent.hwnd, "fixture");
    EXPECT_EQ(fit.Cuts().size(), c.cut ? 1u : 0u) << Utf8(c.text) << " " << c.width << "\n" << Joined(fit.Cuts());
    if (c.cut && !fit.Cuts().empty())
      EXPECT_NE(fit.Cuts()[0].find("control 7: \"" + Utf8(c.text) + "\""), std::string::npos) << fit.Cuts()[0];
    DestroyWindow(control);
  }
}

// ---------------------------------------------------------------- the main window's pages

wire::KeyFunction Function(uint32_t code, const std::u16string& keyStroke = u"") {
  wire::KeyFunction f{};
  f.FunctionCode = code;
  WriteWireText(f.KeyStroke, kKeyStrokeUnits, keyStroke);
  return f;
}

std::vector<uint8_t> KeyBytes(size_t count, const wire::KeyFunction& function) {
  std::vector<uint8_t> bytes(count * sizeof function);
  for (size_t i = 0; i < count; ++i) std::memcpy(bytes.data() + i * sizeof function, &function, sizeof function);
  return bytes;
}

std::vector<uint8_t> TouchBytes(size_t count, const wire::KeyFunction& function) {
  wire::TouchFunction touch{};
  touch.Function = function;
  std::vector<uint8_t> bytes(count * sizeof touch);
  for (size_t i = 0; i < count; ++i) std::memcpy(bytes.data() + i * sizeof touch, &touch, sizeof touch);
  return bytes;
}

// A model's tablet on the fake link, every key holding a key stroke so every
// description line shows.
test::FakeTablet ModelTablet(const TabletModel& model) {
  test::FakeTablet tablet = test::FakeTabletOf(model);
  tablet.apps = {test::AppEntry(u"")};
  const wire::KeyFunction keyStroke = Function(FUNC_KEYSTROKE, u"{CTRL}z");
  tablet.arrays[KeyCategory::PenButton] = {KeyBytes(3, keyStroke)};
  tablet.arrays[KeyCategory::Hotkey] = {KeyBytes(model.HotkeyCount, keyStroke)};
  tablet.arrays[KeyCategory::Softkey] = {KeyBytes(model.SoftkeyCount, keyStroke)};
  tablet.arrays[KeyCategory::Dial] = {KeyBytes(4u * model.DialCount, Function(FUNC_DIAL_KEYSTROKE, u"{LEFT}&{RIGHT}"))};
  tablet.arrays[KeyCategory::Touch] = {TouchBytes(model.TouchCount, keyStroke)};
  return tablet;
}

// The model with the most key tabs, and of those the most keys.
const TabletModel& MostKeys() {
  const auto rank = [](const TabletModel& m) {
    const int tabs = (m.HotkeyCount > 0) + (m.SoftkeyCount > 0) + (m.DialCount > 0) + (m.TouchCount > 0);
    return tabs * 1000 + m.HotkeyCount + m.SoftkeyCount + 4 * m.DialCount + m.TouchCount;
  };
  const TabletModel* most = &TabletModels()[0];
  for (const TabletModel& model : TabletModels())
    if (rank(model) > rank(*most)) most = &model;
  return *most;
}

// Saves what a page shows, for a look (in the build folder).
void Shoot(HWND page, const std::wstring& name) {
  ShowWindow(page, SW_SHOW);
  RedrawWindow(GetParent(page), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  test::Pump(300);
  EXPECT_TRUE(test::SaveWindowShot(page, name)) << Utf8(name);
}

// A window to hold the pages, as large as a page on this screen (600 x 534
// design units) so that a screenshot shows a page whole. Sized before a page
// in it takes the focus: Wine manages a window that is resized while active,
// and then stalls two seconds when it goes (Xvfb runs no window manager).
class PageParent : public test::ParentWindow {
 public:
  PageParent() : ParentWindow(kInactive) {
    const ScreenSize screen = ui::PrimaryScreenSize();
    SetWindowPos(hwnd, nullptr, 0, 0, ScaleDesignX(600, screen), ScaleDesignY(534, screen),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
};

class NoProcesses : public ProcessSource {
 public:
  std::vector<uint32_t> ProcessIds() override { return {}; }
  std::optional<RunningModule> FirstModule(uint32_t) override { return std::nullopt; }
};

TEST_P(TextsFitOnScreen, PenMappingAndAboutPages) {
  InEveryLanguage([](const Language& language, FitCheck& fit) {
    PageParent parent;
    {
      test::FakeSettingsLink link;
      test::LinkPageHost host{link};
      constexpr uint64_t kHandle = 21;
      link.tablets[kHandle] = ModelTablet(TabletModels()[0]);
      DeviceMirror device(kHandle, link);
      ASSERT_TRUE(device.LoadDeviceSettings(nullptr, language.id));
      CPenSettingDlg pen(host);
      ASSERT_TRUE(pen.CreateModeless(parent.hwnd));
      pen.SetDevice(&device);
      fit.Dialog(pen.Handle(), "pen page");
      CAboutSettingDlg about(host);
      ASSERT_TRUE(about.CreateModeless(parent.hwnd));
      fit.Dialog(about.Handle(), "about page");
    }
    for (const bool penDisplay : {false, true}) {
      test::TestHost host;
      host.window = parent.hwnd;
      host.TwoMonitors();
      test::RecordedMonitorControl control;
      DeviceMirror& device = host.Add(penDisplay ? test::kPenDisplay : test::kTablet, penDisplay);
      device.WorkArea.TabletWorkMode = 0;  // mouse mode: the speed scale shows
      CMapSettingDlg page(host, control);
      ASSERT_TRUE(page.CreateModeless(parent.hwnd));
      page.SetDevice(&device);
      fit.Dialog(page.Handle(), penDisplay ? "mapping page (pen display)" : "mapping page (tablet, mouse mode)");
      if (language.id == 1049 && !penDisplay) Shoot(page.Handle(), ShotName("russian-mapping-mouse"));
      if (language.id == 1031 && !penDisplay) Shoot(page.Handle(), ShotName("german-mapping-mouse"));
    }
  });
}

// The function page with every shipped model's keys where the layout file
// puts them (the touch keys named in the language), every tab.
TEST_P(TextsFitOnScreen, KeyTabsOfEveryModel) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  const std::wstring path = ui::AppFolder() + L"\\res\\layout_panel.xml";
  XmlFile file(path.c_str());
  ASSERT_EQ(file.Load(), 0);
  const XmlPanelLayout layout(file);
  InEveryLanguage([&](const Language& language, FitCheck& fit) {
    PageParent parent;
    test::FakeSettingsLink link;
    test::LinkPageHost host{link};
    NoProcesses processes;
    CFunctionSettingDlg page(host, processes);
    ASSERT_TRUE(page.CreateModeless(parent.hwnd));
    constexpr uint64_t kHandle = 21;
    std::vector<std::unique_ptr<DeviceMirror>> devices;  // each lives until the page took the next
    for (const TabletModel& model : TabletModels()) {
      link.tablets[kHandle] = ModelTablet(model);
      DeviceMirror& device = *devices.emplace_back(std::make_unique<DeviceMirror>(kHandle, link));
      ASSERT_TRUE(device.LoadDeviceSettings(&layout, language.id));
      page.SetDevice(&device);
      char name[48];
      std::snprintf(name, sizeof name, "keys page of %04X_%04X", model.VendorId, model.ProductId);
      fit.Dialog(page.Handle(), name);
      for (KeyTab tab : page.ShownTabs()) {
        const std::string tabName = std::string(name) + ", tab " + std::to_string(static_cast<int>(tab));
        fit.Dialog(page.PageOf(tab).Handle(), tabName);
      }
      // Each tab of that model in front in turn.
      if (language.id != 1049 || &model != &MostKeys()) continue;
      ShowWindow(page.Handle(), SW_SHOW);
      for (size_t index = 0; index < page.ShownTabs().size(); ++index) {
        TabCtrl_SetCurSel(page.Item(CFunctionSettingDlg::kTabs), static_cast<int>(index));
        page.ShowTab(static_cast<int>(index));
        Shoot(page.Handle(), ShotName("russian-keys-" + std::to_string(index)));
      }
    }
  });
  CoUninitialize();
}

// ---------------------------------------------------------------- dialogs opened from the pages

TEST_P(TextsFitOnScreen, DialogsOpenedFromThePages) {
  InEveryLanguage([](const Language&, FitCheck& fit) {
    test::TestHost host;
    host.TwoMonitors();
    host.Add(test::kTablet, false);
    host.Add(test::kPenDisplay, true);
    const auto check = [&fit](ui::Dialog& dialog, const char* name) {
      ASSERT_TRUE(dialog.CreateModeless(nullptr)) << name;
      fit.Dialog(dialog.Handle(), name);
      DestroyWindow(dialog.Handle());
    };
    CScreenSettingDlg screen(host);
    screen.Setup(test::kTablet);
    check(screen, "part-of-screen dialog");
    CWorkAreaSettingDlg area(host);
    area.Setup(test::kTablet);
    check(area, "part-of-tablet dialog");
    test::RecordedMonitorControl control;
    CMonitorSettingDlg monitor(host, control);
    ASSERT_TRUE(monitor.SelectPenDisplay(test::kPenDisplay));
    check(monitor, "monitor settings dialog");
    CKeyboardSettingDlg keyStroke(u"{CTRL}z");
    check(keyStroke, "key-stroke dialog");
    CDialKeyboardSettingDlg dial(u"{LEFT}&{RIGHT}");
    check(dial, "dial key-stroke dialog");
    CApplicationSettingDlg run(u"C:\\Apps\\notes.exe");
    check(run, "run-program dialog");
    NoProcesses processes;
    CSelectApplicationDlg choose(processes);
    check(choose, "application chooser");
    CDiagnoseToolDlg diagnose(InstallFolders{});
    check(diagnose, "diagnose dialog");
    // A newer driver that cannot be installed from here, and none newer.
    for (const int32_t latest : {1031, 1022}) {
      CSoftUpdate update(nullptr);
      UpdateOffer offer;
      offer.ownVersion = 1022;
      offer.latestVersion = latest;
      update.SetOffer(offer);
      check(update, latest > 1022 ? "update dialog (newer driver)" : "update dialog (up to date)");
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Screens, TextsFitOnScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return SizeName(info.param); });

}  // namespace
}  // namespace corv
