// Key functions: what each function code sends on press and release, and the
// tablet functions' effects, through a scripted host.
#include <gtest/gtest.h>

#include "service/keys/core/KeyFunctionRunner.h"
#include "shared/core/ServiceMessages.h"
#include "tests/service/keys/ScriptedKeyHost.h"

namespace corv {
namespace {

using test::ScriptedKeyHost;

// Calls ExecuteFunction with a function code, an argument and a scripted host, then compares what
// the host recorded. For buttons and keys the argument is 1 on press and 0 on release; for dials
// it is the direction. Key, button and wheel input lands in the host's sink as a text log, which
// Take returns and empties, while other effects show up in the host's counters and lists. The host
// also supplies the application code, the keyboard layout and the eraser state, which change the
// keys sent for some functions.
KeyFunction Function(int32_t code, std::u16string keyStroke = u"", std::u16string appPath = u"") {
  KeyFunction f;
  f.FunctionCode = code;
  f.KeyStroke = std::move(keyStroke);
  f.AppPath = std::move(appPath);
  return f;
}

// One row of expected input. In the logs D and U are a virtual key going down and up, a leading X
// marks an extended key, B is a mouse button with + or - for down or up, and W is a wheel step
// with its signed delta.
struct InputCase {
  int32_t Code;
  int32_t Application;
  int32_t PressArgument;  // the first call; the second call passes 0
  const char* First;
  const char* Second;
};

TEST(ExecuteFunction, InputOfEachFunctionOnPressAndRelease) {
  // Since the first call passes 1, First holds direction 1 for the dial rows: FUNC_DIAL_WHEEL
  // gives W-120 for 1 and W120 for 0. Chords are released in reverse order, so undo is D17 D90 and
  // then U90 U17. The application can replace a key: zoom in uses 107, but 187 for APP_SFL_WINDOW.
  const InputCase cases[] = {
      {FUNC_LEFT_CLICK, APP_OTHER, 1, "B0+", "B0-"},
      {FUNC_RIGHT_CLICK, APP_OTHER, 1, "B1+", "B1-"},
      {FUNC_MIDDLE_CLICK, APP_OTHER, 1, "B2+", "B2-"},
      {FUNC_MIDDLE_CLICK, APP_KRITA, 1, "D32 B0+", "U32 B0-"},
      {FUNC_DOUBLE_CLICK, APP_OTHER, 1, "B0+ B0- B0+ B0-", ""},
      // Wheel functions step on every call: two steps per press.
      {FUNC_WHEEL_FORWARD, APP_OTHER, 1, "W120", "W120"},
      {FUNC_WHEEL_BACKWARD, APP_OTHER, 1, "W-120", "W-120"},
      {FUNC_UNDO, APP_OTHER, 1, "D17 D90", "U90 U17"},
      {FUNC_REDO, APP_OTHER, 1, "D17 D89", "U89 U17"},
      {FUNC_BACK, APP_OTHER, 1, "XD18 XD37", "XU37 XU18"},
      {FUNC_FORWARD, APP_OTHER, 1, "XD18 XD39", "XU39 XU18"},
      {FUNC_ZOOM_IN, APP_OTHER, 1, "D17 D107", "U107 U17"},
      {FUNC_ZOOM_OUT, APP_OTHER, 1, "D17 D109", "U109 U17"},
      {FUNC_ZOOM_IN, APP_SFL_WINDOW, 1, "D17 D187", "U187 U17"},
      {FUNC_ZOOM_OUT, APP_SFL_ROOT_WINDOW, 1, "D17 D189", "U189 U17"},
      {FUNC_HAND_TOOL, APP_OTHER, 1, "D72", "U72"},
      {FUNC_HAND_TOOL, APP_SFL_WINDOW, 1, "D32", "U32"},
      // Dials: argument 0 and 1 are the two directions.
      {FUNC_DIAL_WHEEL, APP_OTHER, 1, "W-120", "W120"},
      {FUNC_DIAL_ZOOM, APP_OTHER, 1, "D17 D107 U107 U17", "D17 D109 U109 U17"},
      {FUNC_DIAL_ZOOM, APP_SFL_WINDOW, 1, "D17 D187 U187 U17", "D17 D189 U189 U17"},
      {FUNC_DIAL_BRUSH_ZOOM, APP_OTHER, 1, "D221 U221", "D219 U219"},
      // A dial mode set to a click presses on direction 1, releases on 0.
      {FUNC_LEFT_CLICK, APP_OTHER, 1, "B0+", "B0-"},
      // Accepted codes without an action.
      {10, APP_OTHER, 1, "", ""},
      {27, APP_OTHER, 1, "", ""},
      {35, APP_OTHER, 1, "", ""},
      {FUNC_NO_ACTION, APP_OTHER, 1, "", ""},
  };
  for (const InputCase& c : cases) {
    // A new host for each row keeps the application and any held state of one row out of the next.
    ScriptedKeyHost host;
    host.Application = c.Application;
    ExecuteFunction(Function(c.Code), c.PressArgument, host);
    EXPECT_EQ(host.Sink.Take(), c.First) << "code " << c.Code << " app " << c.Application;
    // The log was emptied above, so this compares the input of the second call alone. An empty
    // Second proves that the release sends nothing, as for the double click.
    ExecuteFunction(Function(c.Code), 0, host);
    EXPECT_EQ(host.Sink.Take(), c.Second) << "code " << c.Code << " app " << c.Application;
  }
}

// Layouts as Wine's VkKeyScanW answers them under "setxkbmap de" and "fr":
// "[" and "]" need AltGr (Ctrl+Alt), "/" needs Shift, "+" and "-" are
// elsewhere. And one whose "/" needs AltGr, which holds Alt itself.
const test::MovedKeysLayout kGerman({{u'[', 0x0638}, {u']', 0x0639}, {u'/', 0x0137}, {u'+', 0x00DD}, {u'-', 0x00BF}});
// Each value has the virtual key in its low byte and the shift state in its high byte: 1 is Shift,
// 2 Ctrl and 4 Alt. So 0x0635 is key 53 with Ctrl and Alt, played as D17 D18 D53 U53 U18 U17.
const test::MovedKeysLayout kFrench({{u'[', 0x0635}, {u']', 0x06DB}, {u'/', 0x01BF}, {u'+', 0x01BB}, {u'-', 0x0036}});
const test::MovedKeysLayout kSlashOnAltGr({{u'/', 0x06BF}});
const test::UsLayout kUs;

TEST(ExecuteFunction, FunctionsNamingACharacterTypeItOnEachLayout) {
  struct Case {
    const char* Name;
    const KeyLayout* Layout;
    const char* BrushSmaller;  // dial direction 0, "["
    const char* BrushLarger;   // direction 1, "]"
    const char* HarmonyPen;    // Alt + "/"
    const char* SflZoom;       // zoom in then out: the "+" and "-" keys alone
  } const cases[] = {
      {"us", &kUs, "D219 U219", "D221 U221", "D18 D191 U191 U18", "D17 D187 U187 U17 D17 D189 U189 U17"},
      {"de", &kGerman, "D17 D18 D56 U56 U18 U17", "D17 D18 D57 U57 U18 U17", "D18 D16 D55 U55 U16 U18",
       "D17 D221 U221 U17 D17 D191 U191 U17"},
      {"fr", &kFrench, "D17 D18 D53 U53 U18 U17", "D17 D18 D219 U219 U18 U17", "D18 D16 D191 U191 U16 U18",
       "D17 D187 U187 U17 D17 D54 U54 U17"},
      // The tool key's Alt is pressed once and comes up last.
      {"/ on AltGr", &kSlashOnAltGr, "D219 U219", "D221 U221", "D18 D17 D191 U191 U17 U18",
       "D17 D187 U187 U17 D17 D189 U189 U17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScriptedKeyHost host;
    host.LayoutInUse = c.Layout;
    ExecuteFunction(Function(FUNC_DIAL_BRUSH_ZOOM), 0, host);
    EXPECT_EQ(host.Sink.Take(), c.BrushSmaller);
    ExecuteFunction(Function(FUNC_DIAL_BRUSH_ZOOM), 1, host);
    EXPECT_EQ(host.Sink.Take(), c.BrushLarger);
    // Just as the key stroke "[" ("]") types it.
    ExecuteFunction(Function(FUNC_DIAL_KEYSTROKE, u"[&]"), 0, host);
    // The ampersand splits the text into a part for direction 0 and one for direction 1, so this
    // call plays "[" alone and must match the brush function key for key.
    EXPECT_EQ(host.Sink.Take(), c.BrushSmaller);
    ExecuteFunction(Function(FUNC_DIAL_KEYSTROKE, u"[&]"), 1, host);
    EXPECT_EQ(host.Sink.Take(), c.BrushLarger);

    host.Application = APP_HARMONY_PREMIUM;
    // Starting in eraser mode makes the next switch go to the pen, whose key here is Alt with "/".
    // From pen mode it would tap the eraser key instead, which does not depend on where "/" is.
    host.Eraser = 1;
    ExecuteFunction(Function(FUNC_MODE_SWITCH), 1, host);
    EXPECT_EQ(host.Sink.Take(), c.HarmonyPen);

    host.Application = APP_SFL_WINDOW;
    // All four calls share one log. The shift state of "+" is left out: on the French layout it is
    // 0x01BB, yet only Ctrl and 187 are sent.
    for (int32_t code : {FUNC_ZOOM_IN, FUNC_ZOOM_OUT}) {
      ExecuteFunction(Function(code), 1, host);
      ExecuteFunction(Function(code), 0, host);
    }
    EXPECT_EQ(host.Sink.Take(), c.SflZoom);
  }
}

TEST(ExecuteFunction, KeyStrokeFunctionsPlayTheirText) {
  ScriptedKeyHost host;
  ExecuteFunction(Function(FUNC_KEYSTROKE, u"{CTRL}c"), 1, host);
  ExecuteFunction(Function(FUNC_KEYSTROKE, u"{CTRL}c"), 0, host);
  // The release follows the order of the text, Ctrl first, unlike the built-in chords such as
  // undo, which are released in reverse.
  EXPECT_EQ(host.Sink.Take(), "D17 D67 U17 U67");
  ExecuteFunction(Function(FUNC_DIAL_KEYSTROKE, u"[&]"), 0, host);
  ExecuteFunction(Function(FUNC_DIAL_KEYSTROKE, u"[&]"), 1, host);
  EXPECT_EQ(host.Sink.Take(), "D219 U219 D221 U221");
}

TEST(ExecuteFunction, FineModeTogglesOncePerPressAndTellsTheSettingsApplication) {
  ScriptedKeyHost host;
  ExecuteFunction(Function(FUNC_FINE_MODE), 1, host);
  ExecuteFunction(Function(FUNC_FINE_MODE), 0, host);
  EXPECT_EQ(host.FineMode, 1);
  // This press has no release after it, because the toggle happens on the press alone.
  ExecuteFunction(Function(FUNC_FINE_MODE), 1, host);
  EXPECT_EQ(host.FineMode, 0);
  const std::vector<std::pair<uint32_t, int64_t>> expected = {{FineModeChanged, 1}, {FineModeChanged, 0}};
  // Three calls leave two messages, each carrying the new mode, so the release posted nothing.
  EXPECT_EQ(host.Posted, expected);
}

// The first press goes from pen to eraser and the second goes back. Each taps its key down and up
// within the press, with Alt or Ctrl held around it for some applications. Where both texts are
// empty, the mode and the on-screen text still change.
TEST(ExecuteFunction, ModeSwitchShowsTheModeAndTapsTheToolKey) {
  struct Case {
    int32_t Application;
    const char* ToEraser;
    const char* ToPen;
  } const cases[] = {
      {APP_OTHER, "D69 U69", "D66 U66"},
      {APP_SFL_WINDOW, "D69 U69", "D86 U86"},
      {APP_KRITA, "D69 U69", "D69 U69"},
      {APP_GUID_WINDOW, "D69 U69", "D80 U80"},
      {APP_ILLUSTMASTER, "D69 U69", "D80 U80"},
      {APP_STYLOS, "D69 U69", "D88 U88"},
      {APP_HARMONY_PREMIUM, "D18 D69 U69 U18", "D18 D191 U191 U18"},
      {APP_WPS_OFFICE, "D17 D69 U69 U17", "D17 D80 U80 U17"},
      {APP_PAINTER_ESSENTIALS, "D78 U78", "D66 U66"},
      {APP_XLMAIN, "", ""},
      {APP_PPT_SCREEN, "", ""},
  };
  for (const Case& c : cases) {
    ScriptedKeyHost host;
    host.Application = c.Application;
    ExecuteFunction(Function(FUNC_MODE_SWITCH), 1, host);
    ExecuteFunction(Function(FUNC_MODE_SWITCH), 0, host);
    EXPECT_EQ(host.Eraser, 1);
    // The log covers press and release together, so a key sent on release would show up here as
    // extra input.
    EXPECT_EQ(host.Sink.Take(), c.ToEraser) << "app " << c.Application;
    ExecuteFunction(Function(FUNC_MODE_SWITCH), 1, host);
    EXPECT_EQ(host.Eraser, 0);
    EXPECT_EQ(host.Sink.Take(), c.ToPen) << "app " << c.Application;
    const std::vector<std::u16string> texts = {u"erasemode", u"penmode"};
    EXPECT_EQ(host.OsdTexts, texts);
  }
}

TEST(ExecuteFunction, ProgramStartSettingsAndTabletFunctions) {
  ScriptedKeyHost host;
  const KeyFunction run = Function(FUNC_RUN, u"", u"C:\\Tools\\Paint.exe");
  ExecuteFunction(run, 1, host);
  ExecuteFunction(run, 0, host);
  // Comparing the whole list also proves that press and release together start the program just
  // once.
  EXPECT_EQ(host.Started, std::vector<std::u16string>{u"C:\\Tools\\Paint.exe"});

  // The settings application is shown on press and on release alike.
  ExecuteFunction(Function(FUNC_OPEN_SETTINGS), 1, host);
  ExecuteFunction(Function(FUNC_OPEN_SETTINGS), 0, host);
  EXPECT_EQ(host.SettingsOpened, 2);

  ExecuteFunction(Function(FUNC_DISPLAY_SWITCH), 1, host);
  ExecuteFunction(Function(FUNC_DISPLAY_SWITCH), 0, host);
  ExecuteFunction(Function(FUNC_DIAL_SWITCH), 1, host);
  ExecuteFunction(Function(FUNC_DIAL_SWITCH), 0, host);
  // Each switch got a press and a release but may count only once; acting on both would switch
  // twice for a single key press.
  EXPECT_EQ(host.MonitorSwitches, 1);
  EXPECT_EQ(host.DialSwitches, 1);
  EXPECT_EQ(host.Sink.Take(), "");
}

TEST(ExecuteFunction, UnknownCodesArePrinted) {
  // Zero, negative numbers and FUNC_DEFAULT count as unknown, unlike codes such as 10 or 27, which
  // are accepted without an action.
  for (int32_t code : {0, 41, 54, 97, static_cast<int32_t>(FUNC_DEFAULT), -5}) {
    ScriptedKeyHost host;
    testing::internal::CaptureStdout();
    ExecuteFunction(Function(code), 1, host);
    // The captured output must be this line and nothing else. Reading it also ends the capture, so
    // each pass of the loop starts its own.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "unknown function " + std::to_string(code) + "\n");
    EXPECT_EQ(host.Sink.Take(), "");
  }
}

}  // namespace
}  // namespace corv
