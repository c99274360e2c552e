// Key functions and application entries as the settings link and the settings
// application hold them. Packed UTF-16 records.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corv {

// Codes of the key functions. FUNC_DEFAULT exists only in the settings
// application's menus and asks for the key's default record.
enum FunctionCode : uint32_t {
  FUNC_LEFT_CLICK = 1,
  FUNC_RIGHT_CLICK = 2,
  FUNC_MIDDLE_CLICK = 3,
  FUNC_DOUBLE_CLICK = 4,
  FUNC_WHEEL_FORWARD = 5,
  FUNC_WHEEL_BACKWARD = 6,
  FUNC_KEYSTROKE = 7,
  FUNC_UNDO = 8,
  FUNC_REDO = 9,
  FUNC_FINE_MODE = 20,
  FUNC_MODE_SWITCH = 21,
  FUNC_DISPLAY_SWITCH = 22,
  FUNC_DIAL_SWITCH = 23,
  FUNC_BACK = 30,
  FUNC_FORWARD = 31,
  FUNC_ZOOM_IN = 32,
  FUNC_ZOOM_OUT = 33,
  FUNC_HAND_TOOL = 34,
  FUNC_RUN = 40,
  FUNC_DIAL_KEYSTROKE = 50,
  FUNC_DIAL_WHEEL = 51,
  FUNC_DIAL_ZOOM = 52,
  FUNC_DIAL_BRUSH_ZOOM = 53,
  FUNC_OPEN_SETTINGS = 98,
  FUNC_NO_ACTION = 99,
  FUNC_DEFAULT = 100,
};

inline constexpr size_t kKeyStrokeUnits = 50;
inline constexpr size_t kAppPathUnits = 130;
inline constexpr size_t kTouchNameUnits = 100;
inline constexpr size_t kAppNameUnits = 100;
inline constexpr size_t kAppFullPathUnits = 260;

// The wire forms of key functions (the service keeps its own in-memory form).
namespace wire {

#pragma pack(push, 1)

struct KeyFunction {
  uint32_t FunctionCode;
  char16_t KeyStroke[kKeyStrokeUnits];
  char16_t AppPath[kAppPathUnits];
};
static_assert(sizeof(KeyFunction) == 364);
static_assert(offsetof(KeyFunction, KeyStroke) == 4);
static_assert(offsetof(KeyFunction, AppPath) == 104);

// The four modes of one dial, mode 0 first.
struct DialFunctionGroup {
  KeyFunction Mode[4];
};
static_assert(sizeof(DialFunctionGroup) == 1456);

struct TouchFunction {
  char16_t TouchName[kTouchNameUnits];
  KeyFunction Function;
};
static_assert(sizeof(TouchFunction) == 564);
static_assert(offsetof(TouchFunction, Function) == 200);

struct ApplicationEntry {
  char16_t Name[kAppNameUnits];
  char16_t FullPath[kAppFullPathUnits];
};
static_assert(sizeof(ApplicationEntry) == 720);
static_assert(offsetof(ApplicationEntry, FullPath) == 200);

#pragma pack(pop)

}  // namespace wire

enum class KeyCategory : int { PenButton = 0, Hotkey = 1, Softkey = 2, Dial = 3, Touch = 4 };

}  // namespace corv
