/*
 * Picks the array that belongs to a key category and runs the index, handle and copy operations
 * over kProfileCategories through that one lookup.
 */
#include "settings/core/ProfileMirror.h"

namespace corv {

ProfileMirror::ProfileMirror(const wire::ApplicationEntry& entry) : Entry(entry) {}

// PenButton shares the final return with values outside the enum, so an invalid category yields
// the pen-button array.
FunctionArrayBlock& ProfileMirror::Data(KeyCategory category) {
  switch (category) {
    case KeyCategory::Hotkey:
      return HotkeyData;
    case KeyCategory::Softkey:
      return SoftkeyData;
    case KeyCategory::Dial:
      return DialData;
    case KeyCategory::Touch:
      return TouchData;
    case KeyCategory::PenButton:
      break;
  }
  return PenButtonData;
}

const FunctionArrayBlock& ProfileMirror::Data(KeyCategory category) const {
  // The non-const overload only selects a member and writes nothing.
  return const_cast<ProfileMirror*>(this)->Data(category);
}

void ProfileMirror::SetProfileIndex(uint32_t index) {
  for (KeyCategory category : kProfileCategories) Data(category).SetProfileIndex(index);
}

void ProfileMirror::SetTabletHandle(uint64_t handle) {
  for (KeyCategory category : kProfileCategories) Data(category).SetTabletHandle(handle);
}

// Entry is not copied; the destination keeps its own.
void CopyProfileArrays(ProfileMirror& destination, const ProfileMirror& source) {
  for (KeyCategory category : kProfileCategories) {
    destination.Data(category).CopyFrom(source.Data(category));
  }
}

}  // namespace corv
