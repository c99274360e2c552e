/*
 * Builds the element names under which a tablet model's settings are stored and limits what is
 * taken from them. Formatted names are printed into a small char buffer and widened to UTF-16,
 * while category names are pointers to literals that nobody frees. The limit functions clamp
 * instead of failing, so an odd count or speed still gives a value in range.
 */
#include "service/store/core/SettingsElementNames.h"

#include <algorithm>
#include <cstdio>

#include "shared/core/SettingsLink.h"

namespace corv {

static_assert(kMaxStoredProfiles == kMaxAppProfiles);

namespace {

std::u16string Widen(const char* text) {
  std::u16string wide;
  for (; *text; ++text) wide += static_cast<char16_t>(*text);
  return wide;
}

std::u16string Numbered(const char* format, size_t index) {
  char buffer[32];
  // The cap at 99999 keeps the number to five digits, so the name fits the buffer. The 02 in a
  // format is only a minimum width: index 7 gives PData07 and 123 gives PData123.
  std::snprintf(buffer, sizeof(buffer), format, static_cast<unsigned>(std::min<size_t>(index, 99999)));
  return Widen(buffer);
}

}  // namespace

std::u16string DeviceElementName(uint16_t vendorId, uint16_t productId) {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "QZ_%04X_%04X", vendorId, productId);
  return Widen(buffer);
}

std::u16string ProfileElementName(size_t index) { return Numbered("AppID%u", index); }

const char16_t* CategoryElementName(KeyCategory category) {
  switch (category) {
    case KeyCategory::PenButton:
      return u"PenButtonData";
    case KeyCategory::Hotkey:
      return u"HotkeyData";
    case KeyCategory::Softkey:
      return u"SoftkeyData";
    case KeyCategory::Dial:
      return u"DialData";
    case KeyCategory::Touch:
      return u"TouchData";
  }
  return u"PenButtonData";
}

std::u16string RecordElementName(KeyCategory category, size_t index) {
  switch (category) {
    case KeyCategory::PenButton:
      return Numbered("PData%02u", index);
    case KeyCategory::Hotkey:
    case KeyCategory::Softkey:
      return Numbered("KData%02u", index);
    case KeyCategory::Dial:
      return Numbered("DData%02u", index);
    case KeyCategory::Touch:
      return Numbered("TData%02u", index);
  }
  return Numbered("KData%02u", index);
}

bool CategoryHasAppPath(KeyCategory category) {
  return category == KeyCategory::PenButton || category == KeyCategory::Hotkey || category == KeyCategory::Softkey;
}

size_t MaxRecordCount(KeyCategory category) {
  switch (category) {
    case KeyCategory::Dial:
      return kMaxDialGroups * 4;
    case KeyCategory::Touch:
      return kMaxTouchFunctions;
    default:
      return kMaxKeyFunctions;
  }
}

size_t StoredProfileCount(int64_t currentUseCount, size_t appListChildElements) {
  // The cast keeps the low 8 bits before the limits apply: 258 counts as 2, and -1 becomes 255,
  // which the two limits then cut down.
  size_t count = static_cast<uint8_t>(currentUseCount);
  count = std::min(count, appListChildElements);
  return std::min(count, kMaxStoredProfiles);
}

uint8_t BoundMouseRate(uint8_t stored) {
  if (stored == 0) return kDefaultMouseRate;
  return stored > 10 ? 10 : stored;
}

}  // namespace corv
