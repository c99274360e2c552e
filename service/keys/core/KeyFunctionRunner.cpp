/*
 * Turns a function code into input events or calls on the host. ExecuteFunction sorts the code
 * into the mouse, key or tablet group and handles running programs, opening the settings and
 * unknown codes itself. Functions that hold a key send it down for a non-zero argument and up for
 * 0, while dial functions read the argument as a direction. Program-specific choices follow the
 * host's application code, and characters are looked up in its keyboard layout.
 */
#include "service/keys/core/KeyFunctionRunner.h"

#include <cstdio>

#include "service/keys/core/ApplicationCode.h"
#include "service/keys/core/KeyStrokePlayer.h"
#include "shared/core/ServiceMessages.h"

namespace corv {
namespace {

inline constexpr uint16_t VK_SPACE_KEY = 32;
inline constexpr uint16_t VK_LEFT_KEY = 37;
inline constexpr uint16_t VK_RIGHT_KEY = 39;
inline constexpr uint16_t VK_H_KEY = 72;

// The key alone, for the functions that name a key: undo is Ctrl and the Z
// key, whatever Shift the capital Z needs.
uint16_t LayoutKeyOf(const KeyLayout& layout, char16_t c) {
  LayoutKey key;
  // 0 stands for a character the layout lacks; HoldChord then sends nothing at all.
  return LookupKey(layout, c, &key) ? key.VirtualKey : 0;
}

// Zoom keys: the keypad plus and minus, or the main-keyboard keys (their
// virtual-key code alone) for the sfl programs.
uint16_t ZoomKey(KeyFunctionHost& host, bool zoomIn) {
  if (IsSflApplication(host.ApplicationCode())) {
    LayoutKey key;
    return LookupLayoutKey(host.Layout(), zoomIn ? u'+' : u'-', &key) ? key.VirtualKey : 0;
  }
  return zoomIn ? VK_KEYPAD_PLUS : VK_KEYPAD_MINUS;
}

void HoldChord(KeyFunctionHost& host, uint16_t virtualKey, uint8_t modifiers, bool press, bool extended) {
  // SendKeyWithModifiers would take 0 as a request for the modifiers alone, so undo without a Z
  // key would still press Ctrl.
  if (virtualKey == 0) return;  // the layout cannot type the key
  const uint16_t mode = extended ? (press ? KEY_DOWN_EXTENDED : KEY_UP_EXTENDED) : (press ? KEY_DOWN : KEY_UP);
  SendKeyWithModifiers(host.Input(), virtualKey, modifiers, press, mode);
}

// Types a character as a key stroke types it: its key inside the Shift or
// AltGr (Ctrl+Alt) its layout needs, so "[" on a German keyboard is AltGr+8,
// not the 8 that the key alone types. Modifiers the caller already holds are
// not pressed again, so none comes up early.
void TypeKey(InputSink& sink, const LayoutKey& key, uint8_t heldModifiers) {
  // With Ctrl already held, a character that needs Ctrl+Alt leaves only Alt in the mask. The tap
  // then lifts Alt alone, and Ctrl stays down until the caller releases it.
  TapKeyWithModifiers(sink, key.VirtualKey, static_cast<uint8_t>(key.ShiftState & ~heldModifiers));
}

void TapToolKey(KeyFunctionHost& host, bool eraser) {
  const ToolKey tool = ToolKeyFor(host.ApplicationCode(), eraser);
  LayoutKey key;
  // Both checks come before the first event, so a program without a tool key, or a layout without
  // the character, gets no stray modifiers.
  if (tool.Character == 0 || !LookupKey(host.Layout(), tool.Character, &key)) return;
  InputSink& sink = host.Input();
  // The tool's modifiers enclose the whole tap. For the Harmony pen on a German keyboard, where
  // the slash is Shift+7, the events are Alt down, Shift down, 7 down, 7 up, Shift up, Alt up.
  SendKeyWithModifiers(sink, 0, tool.Modifiers, true, KEY_DOWN);
  TypeKey(sink, key, tool.Modifiers);
  SendKeyWithModifiers(sink, 0, tool.Modifiers, false, KEY_UP);
}

}  // namespace

ToolKey ToolKeyFor(int32_t applicationCode, bool eraser) {
  switch (applicationCode) {
    case APP_SFL_WINDOW:
    case APP_SFL_ROOT_WINDOW: return {eraser ? u'e' : u'v', 0};
    // In Krita this key toggles the eraser, so the same tap serves both directions.
    case APP_KRITA: return {u'e', 0};
    case APP_GUID_WINDOW:
    case APP_CORERETAS:
    case APP_PAINTMAN:
    case APP_ILLUSTMASTER: return {eraser ? u'e' : u'p', 0};
    case APP_STYLOS: return {eraser ? u'e' : u'x', 0};
    case APP_HARMONY_PREMIUM: return {eraser ? u'e' : u'/', kAltBit};
    case APP_WPS_OFFICE: return {eraser ? u'e' : u'p', kCtrlBit};
    case APP_PAINTER_ESSENTIALS: return {eraser ? u'n' : u'b', 0};
    // These need their own case: the default would send them a plain b or e, which a text or table
    // program takes as typing.
    case APP_APPLICATION_FRAME:
    case APP_OPUS_APP:
    case APP_XLMAIN:
    case APP_PPT_FRAME:
    case APP_PPT_SCREEN: return {0, 0};
    // Each code without a case, APP_OTHER included, ends up here.
    default: return {eraser ? u'e' : u'b', 0};
  }
}

void ExecuteMouseFunction(const KeyFunction& function, int32_t argument, KeyFunctionHost& host) {
  InputSink& sink = host.Input();
  const bool press = argument != 0;
  switch (function.FunctionCode) {
    case FUNC_LEFT_CLICK: sink.Button(MouseButton::Primary, press); break;
    case FUNC_RIGHT_CLICK: sink.Button(MouseButton::Secondary, press); break;
    case FUNC_MIDDLE_CLICK:
      // Krita pans with space and the primary button.
      if (host.ApplicationCode() == APP_KRITA) {
        sink.Key(VK_SPACE_KEY, press ? KEY_DOWN : KEY_UP);
        sink.Button(MouseButton::Primary, press);
      } else {
        sink.Button(MouseButton::Middle, press);
      }
      break;
    // All four button events go out in the call with a non-zero argument; the release sends none.
    case FUNC_DOUBLE_CLICK:
      if (press) {
        for (int i = 0; i < 2; ++i) {
          sink.Button(MouseButton::Primary, true);
          sink.Button(MouseButton::Primary, false);
        }
      }
      break;
    case FUNC_WHEEL_FORWARD: sink.Wheel(kWheelStep); break;
    case FUNC_WHEEL_BACKWARD: sink.Wheel(-kWheelStep); break;
    // Argument 0 is a direction here, not a release, so both values send a step: 0 gives +120 and
    // 1 gives -120.
    case FUNC_DIAL_WHEEL: sink.Wheel(argument == 0 ? kWheelStep : -kWheelStep); break;
    default: break;
  }
}

void ExecuteKeyFunction(const KeyFunction& function, int32_t argument, KeyFunctionHost& host) {
  const bool press = argument != 0;
  switch (function.FunctionCode) {
    case FUNC_KEYSTROKE:
      PlayKeyStroke(function.KeyStroke, press, host.ApplicationCode(), host.Layout(), host.Input());
      break;
    case FUNC_UNDO: HoldChord(host, LayoutKeyOf(host.Layout(), u'Z'), kCtrlBit, press, false); break;
    case FUNC_REDO: HoldChord(host, LayoutKeyOf(host.Layout(), u'Y'), kCtrlBit, press, false); break;
    // On Windows the separate arrow keys are extended keys; without the flag the same code stands
    // for the keypad's arrow.
    case FUNC_BACK: HoldChord(host, VK_LEFT_KEY, kAltBit, press, true); break;
    case FUNC_FORWARD: HoldChord(host, VK_RIGHT_KEY, kAltBit, press, true); break;
    case FUNC_ZOOM_IN: HoldChord(host, ZoomKey(host, true), kCtrlBit, press, false); break;
    case FUNC_ZOOM_OUT: HoldChord(host, ZoomKey(host, false), kCtrlBit, press, false); break;
    case FUNC_HAND_TOOL:
      HoldChord(host, IsSflApplication(host.ApplicationCode()) ? VK_SPACE_KEY : VK_H_KEY, 0, press, false);
      break;
    case FUNC_DIAL_KEYSTROKE: PlayDialKeyStroke(function.KeyStroke, argument, host.Layout(), host.Input()); break;
    case FUNC_DIAL_ZOOM: {
      // Direction 1 zooms in and 0 zooms out. A detent has no release, so the chord is a complete
      // tap: Ctrl down, key down, key up, Ctrl up.
      const uint16_t key = ZoomKey(host, argument != 0);
      // The tap does not stop at a key of 0; it would press and release Ctrl by itself.
      if (key != 0) TapKeyWithModifiers(host.Input(), key, kCtrlBit);
      break;
    }
    case FUNC_DIAL_BRUSH_ZOOM: {
      LayoutKey key;
      // Direction 0 picks the opening bracket, any other value the closing one. No modifiers are
      // held at this point, so TypeKey gets 0 and presses all that the layout asks for.
      if (LookupKey(host.Layout(), argument == 0 ? u'[' : u']', &key)) TypeKey(host.Input(), key, 0);
      break;
    }
    default: break;  // 10-19 and 35-39 do nothing
  }
}

void ExecuteTabletFunction(const KeyFunction& function, int32_t argument, KeyFunctionHost& host) {
  // The modes below are toggles: if the release came through, it would undo what the press did.
  if (argument == 0) return;
  switch (function.FunctionCode) {
    case FUNC_FINE_MODE: {
      // The message carries the value returned by the flip itself, so it reports the state this
      // press produced.
      host.PostToSettings(FineModeChanged, host.ToggleFineMode());
      break;
    }
    case FUNC_MODE_SWITCH: {
      // This is the new state, not the current one. From mode 0 it is true: mode 1 is stored,
      // "erasemode" is shown and the eraser's key is tapped; any other mode goes back to 0 and the
      // pen.
      const bool eraser = host.EraserMode() == 0;
      host.SetEraserMode(eraser ? 1 : 0);
      host.SendOsdText(eraser ? u"erasemode" : u"penmode");
      TapToolKey(host, eraser);
      break;
    }
    case FUNC_DISPLAY_SWITCH: host.NextMonitor(); break;
    case FUNC_DIAL_SWITCH: host.NextDialFunction(); break;
    default: break;  // 24-29 do nothing
  }
}

void ExecuteFunction(const KeyFunction& function, int32_t argument, KeyFunctionHost& host) {
  const int32_t code = function.FunctionCode;
  // The dial codes are named singly because they belong to a group by what they do, not by its
  // number range.
  if ((code >= 1 && code <= 6) || code == FUNC_DIAL_WHEEL) {
    ExecuteMouseFunction(function, argument, host);
  } else if ((code >= 7 && code <= 19) || (code >= 30 && code <= 39) || code == FUNC_DIAL_KEYSTROKE ||
             code == FUNC_DIAL_ZOOM || code == FUNC_DIAL_BRUSH_ZOOM) {
    ExecuteKeyFunction(function, argument, host);
  } else if (code >= 20 && code <= 29) {
    ExecuteTabletFunction(function, argument, host);
  } else if (code == FUNC_RUN) {
    // Only the press starts the program; otherwise the release would start it a second time.
    if (argument != 0) host.RunProgram(function.AppPath);
  } else if (code == FUNC_OPEN_SETTINGS) {
    host.OpenSettingsApplication();
  } else if (code != FUNC_NO_ACTION) {
    std::printf("unknown function %d\n", static_cast<int>(code));
    // Output to a file or pipe is buffered, so the line is pushed out at once.
    std::fflush(stdout);
  }
}

}  // namespace corv
