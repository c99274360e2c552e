/*
 * Works out from plain counts which key tabs a tablet gets and which profile buttons can be used,
 * keeping no state between calls.
 */
#include "settings/pages/keys/core/FunctionPageState.h"

#include "shared/core/SettingsLink.h"

namespace corv {

std::vector<KeyTab> KeyTabOrder(const KeyCounts& counts, uint16_t productId) {
  std::vector<KeyTab> tabs;
  if (counts.Hotkeys != 0) tabs.push_back(KeyTab::Hotkey);
  if (counts.Softkeys != 0) tabs.push_back(KeyTab::Softkey);
  if (counts.Dials != 0 && productId != kProductWithoutDialTab) tabs.push_back(KeyTab::Dial);
  if (counts.Touch != 0) tabs.push_back(KeyTab::Touch);
  return tabs;
}

size_t LastProfileIndex(size_t profileCount) {
  return profileCount == 0 ? 0 : profileCount - 1;
}

ProfileButtons ProfileButtonStates(size_t profileCount, size_t current) {
  ProfileButtons buttons;
  buttons.Previous = current != 0;
  buttons.Remove = current != 0 && current < profileCount;
  // With three profiles the last index is 2, so Next works at 0 and 1; with none the limit is 0
  // and Next stays off.
  buttons.Next = current < LastProfileIndex(profileCount);
  buttons.Add = profileCount != 0 && profileCount < kMaxAppProfiles;
  return buttons;
}

}  // namespace corv
