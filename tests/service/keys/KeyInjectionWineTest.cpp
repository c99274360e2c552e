// Key functions through the real SendInput path into a real window: the
// exact key and button messages a chord, a two-part key-stroke, dial steps
// and the click functions produce.
#include <gtest/gtest.h>

#include "service/keys/KeySender.h"
#include "service/keys/core/KeyDispatcher.h"
#include "service/keys/core/KeyFunctionRunner.h"
#include "tests/service/keys/ScriptedKeyHost.h"
#include "tests/service/keys/TestWindow.h"

namespace corv {
namespace {

using test::TestWindow;

// The scripted tablet with the service's real input path and layout.
class InjectingHost : public test::ScriptedKeyHost {
 public:
  InputSink& Input() override { return SystemInput(); }
  const KeyLayout& Layout() const override { return SystemLayout(); }
};

KeyFunction Function(int32_t code, std::u16string keyStroke = u"") {
  KeyFunction f;
  f.FunctionCode = code;
  f.KeyStroke = std::move(keyStroke);
  return f;
}

class KeyInjection : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window.Activate()); }
  void Run(const KeyFunction& f, int32_t argument) { ExecuteFunction(f, argument, host); }

  TestWindow& window = test::KeptWindow(L"KeysInjectionWindow", L"injection");
  InjectingHost host;
};

TEST_F(KeyInjection, HeldChordsGoDownOnPressAndUpOnRelease) {
  Run(Function(FUNC_UNDO), 1);
  EXPECT_EQ(window.Take(2), "D17 D90");
  Run(Function(FUNC_UNDO), 0);
  EXPECT_EQ(window.Take(2), "U90 U17");

  Run(Function(FUNC_ZOOM_IN), 1);
  Run(Function(FUNC_ZOOM_IN), 0);
  EXPECT_EQ(window.Take(4), "D17 D107 U107 U17");

  // Alt and the arrow both as extended keys.
  Run(Function(FUNC_BACK), 1);
  Run(Function(FUNC_BACK), 0);
  EXPECT_EQ(window.Take(4), "XD18 XD37 XU37 XU18");
}

TEST_F(KeyInjection, TwoPartKeyStrokePlaysEachPartAtItsTime) {
  ProfileList profiles(1);
  profiles[0].List(KeyCategory::Hotkey) = {Function(FUNC_KEYSTROKE, u"{CTRL}s&s{CTRL}"),
                                           Function(FUNC_KEYSTROKE, u"ab&cd")};
  std::mutex lock;
  KeyDispatcher dispatcher;
  dispatcher.Dispatch(profiles, lock, KeyCategory::Hotkey, 0, 1, host);
  EXPECT_EQ(window.Take(2), "D17 D83");
  dispatcher.Dispatch(profiles, lock, KeyCategory::Hotkey, 0, 0, host);
  EXPECT_EQ(window.Take(2), "U83 U17");

  // The keys of the press part come up after the release part.
  dispatcher.Dispatch(profiles, lock, KeyCategory::Hotkey, 1, 1, host);
  EXPECT_EQ(window.Take(2), "D65 D66");
  dispatcher.Dispatch(profiles, lock, KeyCategory::Hotkey, 1, 0, host);
  EXPECT_EQ(window.Take(4), "U67 U68 U66 U65");
}

TEST_F(KeyInjection, DialStepsInEachDirection) {
  const KeyFunction keys = Function(FUNC_DIAL_KEYSTROKE, u"{CTRL}z&{CTRL}y");
  Run(keys, 0);
  EXPECT_EQ(window.Take(4), "D17 D90 U90 U17");
  Run(keys, 1);
  EXPECT_EQ(window.Take(4), "D17 D89 U89 U17");

  Run(Function(FUNC_DIAL_ZOOM), 0);
  EXPECT_EQ(window.Take(4), "D17 D109 U109 U17");
  Run(Function(FUNC_DIAL_BRUSH_ZOOM), 1);
  EXPECT_EQ(window.Take(2), "D221 U221");

  Run(Function(FUNC_DIAL_WHEEL), 0);
  Run(Function(FUNC_DIAL_WHEEL), 1);
  EXPECT_EQ(window.Take(2), "W120 W-120");
}

TEST_F(KeyInjection, ClickFunctionsPressTheButtonsAtTheCursor) {
  Run(Function(FUNC_LEFT_CLICK), 1);
  EXPECT_EQ(window.Take(1), "L+");
  Run(Function(FUNC_LEFT_CLICK), 0);
  EXPECT_EQ(window.Take(1), "L-");
  Run(Function(FUNC_RIGHT_CLICK), 1);
  Run(Function(FUNC_RIGHT_CLICK), 0);
  EXPECT_EQ(window.Take(2), "R+ R-");
  Run(Function(FUNC_MIDDLE_CLICK), 1);
  Run(Function(FUNC_MIDDLE_CLICK), 0);
  EXPECT_EQ(window.Take(2), "M+ M-");
  Run(Function(FUNC_DOUBLE_CLICK), 1);
  Run(Function(FUNC_DOUBLE_CLICK), 0);
  EXPECT_EQ(window.Take(4), "L+ L- L+ L-");
  Run(Function(FUNC_WHEEL_FORWARD), 1);
  Run(Function(FUNC_WHEEL_FORWARD), 0);
  Run(Function(FUNC_WHEEL_BACKWARD), 1);
  EXPECT_EQ(window.Take(3), "W120 W120 W-120");

  // Krita's middle click: space held with the primary button.
  host.Application = APP_KRITA;
  Run(Function(FUNC_MIDDLE_CLICK), 1);
  Run(Function(FUNC_MIDDLE_CLICK), 0);
  EXPECT_EQ(window.Take(4), "D32 L+ U32 L-");
}

TEST_F(KeyInjection, SwappedButtonsSendThePhysicalButtonOfTheNamedOne) {
  SwapMouseButton(TRUE);
  Run(Function(FUNC_LEFT_CLICK), 1);
  Run(Function(FUNC_LEFT_CLICK), 0);
  const std::string left = window.Take(2);
  Run(Function(FUNC_RIGHT_CLICK), 1);
  Run(Function(FUNC_RIGHT_CLICK), 0);
  const std::string right = window.Take(2);
  SwapMouseButton(FALSE);
  // The primary button goes out as the physical right button, which the
  // system turns back into the user's primary one. Wine delivers injected
  // buttons unswapped, so the window sees the physical ones.
  EXPECT_EQ(left, "R+ R-");
  EXPECT_EQ(right, "L+ L-");
}

TEST_F(KeyInjection, ModeSwitchTapsTheToolKey) {
  host.Application = APP_HARMONY_PREMIUM;
  Run(Function(FUNC_MODE_SWITCH), 1);
  EXPECT_EQ(window.Take(4), "D18 D69 U69 U18");
  host.Application = APP_OTHER;
  Run(Function(FUNC_MODE_SWITCH), 1);
  EXPECT_EQ(window.Take(2), "D66 U66");
}

}  // namespace
}  // namespace corv
