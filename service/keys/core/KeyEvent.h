// A key event that the decoder hands on: run one record of one key list of
// the application profile in force, with an argument (1 press, 0 release, a
// dial direction or a touch argument).
#pragma once

#include <cstdint>

#include "shared/core/KeyFunction.h"

namespace corv {

struct KeyEvent {
  KeyCategory Category = KeyCategory::Hotkey;
  // The record of the list. For Dial: the dial (0 or 1); its record is
  // 4 * dial + the profile's current mode of that dial.
  uint32_t Index = 0;
  int32_t Argument = 0;
  // Pen buttons always run profile 0, whatever the foreground application.
  bool AllApplicationsProfile = false;
};

}  // namespace corv
