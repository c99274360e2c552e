/*
 * Finds the profile's record for a key event, or null when the index is out of range.
 */
#include "service/core/KeyEvent.h"

namespace corv {

const KeyFunction* FindKeyRecord(const ApplicationProfile& profile, const KeyEvent& event) {
  uint32_t index = event.Index;
  if (event.Category == KeyCategory::Dial) {
    if (event.Index > 1) return nullptr;
    uint32_t mode = profile.DialMode[event.Index];
    if (mode > 3) return nullptr;
    // Four records per dial: dial 1 in mode 2 gives 4 * 1 + 2 = 6.
    index = 4 * event.Index + mode;
  }
  const std::vector<KeyFunction>& list = profile.List(event.Category);
  if (index >= list.size()) return nullptr;
  return &list[index];
}

}  // namespace corv
