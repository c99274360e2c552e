/*
 * Finds the profile for a program path by linear search, and steps a dial through its four modes,
 * stored as consecutive groups of four records per dial.
 */
#include "service/keys/core/ProfileSelection.h"

namespace corv {

int SelectProfileIndex(const ProfileList& profiles, std::u16string_view foregroundPath) {
  if (profiles.empty()) return -1;
  for (size_t i = 1; i < profiles.size(); ++i) {
    if (SamePath(profiles[i].ApplicationPath, foregroundPath)) return static_cast<int>(i);
  }
  return 0;
}

bool AdvanceDialMode(ApplicationProfile& profile, uint32_t dial, std::u16string* osdText) {
  const std::vector<KeyFunction>& records = profile.List(KeyCategory::Dial);
  // Dial 1 uses records 4 to 7, so it needs at least 8.
  if (dial > 1 || records.size() < (dial + 1) * 4) return false;
  uint32_t mode = profile.DialMode[dial] & 3;
  const KeyFunction* record = nullptr;
  // From mode 2 the order is 3, 0, 1, 2. The fourth step returns to the start, so a dial with no
  // other usable mode stays put.
  for (int tries = 0; tries < 4; ++tries) {
    mode = (mode + 1) % 4;
    record = &records[dial * 4 + mode];
    if (record->FunctionCode != FUNC_NO_ACTION) break;
  }
  profile.DialMode[dial] = mode;
  switch (record->FunctionCode) {
    case FUNC_DIAL_WHEEL: *osdText = u"wheel"; return true;
    case FUNC_DIAL_ZOOM: *osdText = u"zoom"; return true;
    case FUNC_DIAL_BRUSH_ZOOM: *osdText = u"brushzoom"; return true;
    case FUNC_DIAL_KEYSTROKE: *osdText = record->KeyStroke; return true;
    default: return false;
  }
}

}  // namespace corv
