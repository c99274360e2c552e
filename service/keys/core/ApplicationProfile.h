// The service's in-memory application profiles: profile 0 applies to all
// applications, each further profile to one program named by its full path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/core/KeyFunction.h"

namespace corv {

// One control's function (the 364-byte wire record is wire::KeyFunction).
struct KeyFunction {
  int32_t FunctionCode = 0;
  std::u16string KeyStroke;
  std::u16string AppPath;    // the program that FUNC_RUN opens
  std::u16string TouchName;  // touch entries only: the gesture's element name
  uint8_t SplitToggle = 0;  // unused by the players: the part of a text follows the press flag
};

inline constexpr int kKeyCategoryCount = 5;

struct ApplicationProfile {
  std::u16string ApplicationName;  // the executable's file name
  std::u16string ApplicationPath;  // its full path; never compared for profile 0
  // Indexed by KeyCategory: PenButton, Hotkey, Softkey, Dial (record d*4+m is
  // mode m of dial d), Touch.
  std::vector<KeyFunction> Lists[kKeyCategoryCount];
  uint32_t DialMode[2] = {0, 0};  // current mode (0-3) of dial 0 and dial 1

  std::vector<KeyFunction>& List(KeyCategory c) { return Lists[static_cast<int>(c)]; }
  const std::vector<KeyFunction>& List(KeyCategory c) const { return Lists[static_cast<int>(c)]; }
};

// A tablet's profiles, profile 0 first (at most wire::kMaxAppProfiles).
using ProfileList = std::vector<ApplicationProfile>;

}  // namespace corv
