// Runs one control's key function. The argument is non-zero on a press and 0
// on a release for buttons and keys, the direction (0 or 1) for a dial detent,
// and the gesture's state byte for a touch key.
#pragma once

#include <cstdint>

#include "service/keys/core/ApplicationProfile.h"
#include "service/keys/core/KeyFunctionHost.h"

namespace corv {

void ExecuteFunction(const KeyFunction& function, int32_t argument, KeyFunctionHost& host);

void ExecuteMouseFunction(const KeyFunction& function, int32_t argument, KeyFunctionHost& host);
void ExecuteKeyFunction(const KeyFunction& function, int32_t argument, KeyFunctionHost& host);
void ExecuteTabletFunction(const KeyFunction& function, int32_t argument, KeyFunctionHost& host);

// The drawing program's tool key for the pen or the eraser.
struct ToolKey {
  char16_t Character = 0;  // 0: the program has none
  uint8_t Modifiers = 0;
};
ToolKey ToolKeyFor(int32_t applicationCode, bool eraser);

}  // namespace corv
