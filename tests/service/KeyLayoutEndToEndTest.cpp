// On a German keyboard layout (the test runner sets it on an X server of this
// test's own before Wine starts), a scripted tablet's dial in brush-size mode
// presses, in a window of this process, the keys that the key stroke "["
// ("]") presses on the same dial: AltGr+8 (AltGr+9), not the 8 (9) that the
// key alone types; and nothing stays held.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/device/core/TabletModels.h"
#include "shared/core/KeyFunction.h"
#include "tests/service/keys/TestWindow.h"
#include "tests/support/ScriptedService.h"
#include "tests/support/UserSettingsFolder.h"
#include "tests/support/UserSettingsXml.h"

namespace corv::testing {
namespace {

using test::PumpUntil;
using test::TestWindow;

constexpr uint16_t kDialTablet = 0x0008;  // the hid3tilt family's own model

// Dial mode 0 sizes the brush, mode 1 types "[" and "]"; express key 0 moves
// the dial to its next mode.
std::string UserSettings() {
  const TabletModel* model = FindTabletModel(0x6A1D, kDialTablet);
  const std::string noAction = KeyRecord("PData00", FUNC_NO_ACTION) + KeyRecord("PData01", FUNC_NO_ACTION) +
                               KeyRecord("PData02", FUNC_NO_ACTION);
  const std::string hotkeys = KeyRecord("KData00", FUNC_DIAL_SWITCH);
  const std::string dials = KeyRecord("DData00", FUNC_DIAL_BRUSH_ZOOM) +
                            KeyRecord("DData01", FUNC_DIAL_KEYSTROKE, "[&]") + KeyRecord("DData02", FUNC_NO_ACTION) +
                            KeyRecord("DData03", FUNC_NO_ACTION);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>" +
         DeviceElementWithKeys(kDialTablet, model->MaxX, model->MaxY, noAction, hotkeys, dials) + "</Config>\n";
}

bool Down(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

class GermanLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "[" is AltGr+8 on the German layout.
    ASSERT_EQ(VkKeyScanW(L'['), 0x0638) << "the X keyboard layout is not German (setxkbmap de before Wine starts)";
    ASSERT_TRUE(m_Service.Start());
    ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("dial", "hid3tilt")));
    ASSERT_TRUE(m_Window.Activate());
    m_Window.Take(0, 0);
  }

  // Plays one report and waits until the tablet's processing thread took it.
  void Play(const std::vector<uint8_t>& report) {
    const uint32_t before = Reports();
    ASSERT_TRUE(m_Service.Play("dial", report));
    ASSERT_TRUE(PumpUntil([&] { return Reports() > before; }, 5000));
  }
  uint32_t Reports() {
    std::vector<ListedTablet> list = m_Service.List();
    return list.empty() ? 0 : list[0].Number("reports");
  }

  // One detent of dial 0: direction 0 counter-clockwise, 1 clockwise.
  std::string Turn(int direction) {
    Play({0x09, 0x42, 0x03, 0x01, static_cast<uint8_t>(direction == 0 ? 1 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0});
    return m_Window.Take(6);
  }
  void PressExpressKey0() {
    Play({0x09, 0x42, 0x01, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Play({0x09, 0x42, 0x01, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  }

  UserSettingsFolder m_Settings{UserSettings()};  // outlives the service
  ScriptedService m_Service;
  TestWindow& m_Window = test::KeptWindow(L"CorvLayoutTarget", L"layout target", 100, 100);
};

TEST_F(GermanLayoutTest, BrushDialPressesWhatTheBracketKeyStrokesPress) {
  const std::string smaller = Turn(0);
  const std::string larger = Turn(1);
  PressExpressKey0();
  const std::string strokeOpen = Turn(0);
  const std::string strokeClose = Turn(1);

  // Ctrl+Alt is AltGr: the window sees the keys, Wine gives no character.
  EXPECT_EQ(smaller, "D17 D18 D56 U56 U18 U17");
  EXPECT_EQ(larger, "D17 D18 D57 U57 U18 U17");
  EXPECT_EQ(smaller, strokeOpen);
  EXPECT_EQ(larger, strokeClose);
  for (int key : {VK_CONTROL, VK_MENU, int{'8'}, int{'9'}}) EXPECT_FALSE(Down(key)) << key;
  EXPECT_TRUE(m_Service.Quit());
  EXPECT_EQ(m_Window.Take(0, 300), "");
}

}  // namespace
}  // namespace corv::testing
