// One application profile of a tablet as the settings application holds it:
// the application entry and its five key-function arrays in wire form.
#pragma once

#include <cstdint>

#include "settings/core/FunctionArrayBlock.h"
#include "shared/core/KeyFunction.h"

namespace corv {

class ProfileMirror {
 public:
  // Zeroed arrays (no elements) for this entry.
  explicit ProfileMirror(const wire::ApplicationEntry& entry);

  FunctionArrayBlock& Data(KeyCategory category);
  const FunctionArrayBlock& Data(KeyCategory category) const;

  // Every array's ProfileIndex, which must equal the profile's position.
  void SetProfileIndex(uint32_t index);
  void SetTabletHandle(uint64_t handle);

  wire::ApplicationEntry Entry{};
  FunctionArrayBlock PenButtonData{KeyCategory::PenButton};
  FunctionArrayBlock HotkeyData{KeyCategory::Hotkey};
  FunctionArrayBlock SoftkeyData{KeyCategory::Softkey};
  FunctionArrayBlock DialData{KeyCategory::Dial};
  FunctionArrayBlock TouchData{KeyCategory::Touch};
};

// The five categories in the order the link sends them.
inline constexpr KeyCategory kProfileCategories[] = {KeyCategory::PenButton, KeyCategory::Hotkey,
                                                     KeyCategory::Softkey, KeyCategory::Dial,
                                                     KeyCategory::Touch};

// Deep copy of the five arrays.
void CopyProfileArrays(ProfileMirror& destination, const ProfileMirror& source);

}  // namespace corv
