// What the function page shows for a tablet: which key tabs, in which
// order, and which profile buttons can be used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corv {

enum class KeyTab { Hotkey, Softkey, Dial, Touch };

struct KeyCounts {
  uint32_t Hotkeys = 0;
  uint32_t Softkeys = 0;
  uint32_t Dials = 0;
  uint32_t Touch = 0;
};

// The product whose dials are not set on this page.
inline constexpr uint16_t kProductWithoutDialTab = 0x0004;

// The tabs in their fixed order (express keys, soft keys, dials, touch),
// each only when the tablet has such keys. Empty: the tablet has no keys.
std::vector<KeyTab> KeyTabOrder(const KeyCounts& counts, uint16_t productId);

struct ProfileButtons {
  bool Previous = false;
  bool Next = false;
  bool Remove = false;
  bool Add = false;
};

// Profile 0 cannot be removed; the link carries at most kMaxAppProfiles.
ProfileButtons ProfileButtonStates(size_t profileCount, size_t current);

// Index of the last profile; 0 for an empty list.
size_t LastProfileIndex(size_t profileCount);

// The strip starts at a multiple of nine.
inline constexpr size_t kProfilesPerStrip = 9;
inline size_t FirstShownProfile(size_t current) {
  return current / kProfilesPerStrip * kProfilesPerStrip;
}

}  // namespace corv
