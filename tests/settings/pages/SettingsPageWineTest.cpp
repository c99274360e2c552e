// The page base: background picture, template texts from the language file,
// and what a page shows with and without a tablet.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "settings/core/DeviceMirror.h"
#include "settings/display/MonitorTables.h"
#include "settings/pages/about/AboutSettingDlg.h"
#include "settings/pages/keys/FunctionSettingDlg.h"
#include "settings/pages/keys/core/RunningPrograms.h"
#include "settings/pages/pen/PenSettingDlg.h"
#include "settings/res/ResourceIds.h"
#include "settings/ui/UiText.h"
#include "tests/settings/core/FakeSettingsLink.h"

namespace corv {
namespace {

// Each getter returns the public member itself, so a test holds the same link and monitor tables
// that the page under test works with. `current` stays null in these tests; a page gets its device
// through SetDevice instead.
class TestHost : public PageHost {
 public:
  SettingsLinkCalls& Link() override { return link; }
  MonitorTables& Monitors() override { return monitors; }
  DeviceMirror* CurrentDevice() override { return current; }

  test::FakeSettingsLink link;
  MonitorTables monitors;
  DeviceMirror* current = nullptr;
};

// A page on the mapping page's template, counting what the base tells it.
class CountingMapPage : public SettingsPage {
 public:
  explicit CountingMapPage(PageHost& host) : SettingsPage(IDD_MAP_PAGE, 194, host) {}
  int shown = 0;
  int cleared = 0;
  // Not reset by ShowNoDevice, so it names the last device shown even after the page was cleared.
  DeviceMirror* lastShown = nullptr;

 protected:
  void ShowDevice(DeviceMirror& device) override {
    ++shown;
    lastShown = &device;
  }
  void ShowNoDevice() override { ++cleared; }
};

// Text longer than 127 characters is cut, and a control without text gives an empty string.
std::wstring TextOf(HWND control) {
  wchar_t text[128] = {};
  GetWindowTextW(control, text, 128);
  return text;
}

// Reads the control's own style bit. IsWindowVisible would also need every parent to be visible,
// and these tests never show the pages explicitly.
bool StyleVisible(HWND control) { return (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0; }

class SettingsPageTest : public testing::Test {
 protected:
  void SetUp() override {
    // Chosen before a test creates its page, so that translated captions can be told from the
    // template's English ones.
    ui::ChooseLanguageFile(ui::AppFolder(), 1031);  // German
    parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800, nullptr,
                              nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(parent_);
    // Back to English (1033), so that the German choice does not reach tests that run later in the
    // same process.
    ui::ChooseLanguageFile(ui::AppFolder(), 1033);
  }

  TestHost host_;
  HWND parent_ = nullptr;
};

TEST_F(SettingsPageTest, TextsComeFromTheLanguageFileAndTheBackgroundFromItsPicture) {
  CPenSettingDlg pen(host_);
  ASSERT_TRUE(pen.CreateModeless(parent_));
  EXPECT_EQ(pen.BackgroundId(), 192u);
  EXPECT_NE(pen.PatternBrush(), nullptr);
  const std::wstring tip = ui::LoadUiText(L"pen_window", L"tip_pressure");
  // Without this check, a missing entry would let an empty caption equal an empty text further
  // down.
  ASSERT_FALSE(tip.empty());
  EXPECT_NE(tip, L"Tip pressure");  // the template's English placeholder is gone
  EXPECT_EQ(TextOf(pen.Item(1098)), tip);
  EXPECT_EQ(TextOf(pen.Item(1063)), ui::LoadUiText(L"main_window", L"setdefault"));

  // An empty process list keeps the page independent of what runs on the test machine. It is
  // declared before the page that refers to it, so it is destroyed after it.
  class NoProcesses : public ProcessSource {
    std::vector<uint32_t> ProcessIds() override { return {}; }
    std::optional<RunningModule> FirstModule(uint32_t) override { return std::nullopt; }
  } processes;
  CFunctionSettingDlg function(host_, processes);
  ASSERT_TRUE(function.CreateModeless(parent_));
  EXPECT_EQ(function.BackgroundId(), 188u);
  EXPECT_EQ(TextOf(function.Item(CFunctionSettingDlg::kNoKeysText)), ui::LoadUiText(L"function_window", L"noShortcutKey"));
  CAboutSettingDlg about(host_);
  ASSERT_TRUE(about.CreateModeless(parent_));
  EXPECT_EQ(about.BackgroundId(), 188u);
  EXPECT_EQ(TextOf(about.Item(1084)), ui::LoadUiText(L"about_window", L"copyright"));
}

TEST_F(SettingsPageTest, WithoutATabletThePageShowsNothingAndKeepsNoMirror) {
  // Both mirrors are declared before the page, so they outlive the pointer it holds.
  DeviceMirror first(11, host_.link);
  DeviceMirror second(12, host_.link);
  CountingMapPage page(host_);
  ASSERT_TRUE(page.CreateModeless(parent_));
  const HWND curve = page.Item(1066);
  // The counterpart to `curve`: it must stay hidden with a device too, which tells restoring the
  // earlier state from simply showing every control.
  const HWND hiddenByTemplate = page.Item(1252);
  // Made before any tablet: nothing to show yet.
  EXPECT_FALSE(StyleVisible(curve));

  page.SetDevice(&first);
  EXPECT_EQ(page.Device(), &first);
  EXPECT_EQ(page.shown, 1);
  EXPECT_TRUE(StyleVisible(curve));
  EXPECT_FALSE(StyleVisible(hiddenByTemplate));

  page.SetDevice(nullptr);
  EXPECT_EQ(page.Device(), nullptr);
  // Exactly 1 also means that creating the page, which had already hidden its controls, did not
  // call ShowNoDevice.
  EXPECT_EQ(page.cleared, 1);
  EXPECT_FALSE(StyleVisible(curve));

  // The next tablet brings the controls back as the page left them.
  page.SetDevice(&second);
  EXPECT_EQ(page.lastShown, &second);
  EXPECT_TRUE(StyleVisible(curve));
  EXPECT_FALSE(StyleVisible(hiddenByTemplate));

  // The about page shows no tablet: its controls stay whatever the device.
  CAboutSettingDlg about(host_);
  ASSERT_TRUE(about.CreateModeless(parent_));
  about.SetDevice(nullptr);
  EXPECT_TRUE(StyleVisible(about.Item(1084)));
}

}  // namespace
}  // namespace corv
