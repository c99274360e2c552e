// Names of the elements of a tablet model's settings and the limits of what
// one model's element may hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shared/core/KeyFunction.h"

namespace corv {

// "QZ_%04X_%04X": upper-case hexadecimal vendor and product id.
std::u16string DeviceElementName(uint16_t vendorId, uint16_t productId);
// "AppID%d".
std::u16string ProfileElementName(size_t index);
// PenButtonData, HotkeyData, SoftkeyData, DialData, TouchData.
const char16_t* CategoryElementName(KeyCategory category);
// "PData%02d", "KData%02d" (express and soft keys), "DData%02d"; touch
// records are named after their touch key, "TData%02d" only stands in for a
// name that cannot be an element name.
std::u16string RecordElementName(KeyCategory category, size_t index);
// Pen buttons, express keys and soft keys store the path of the program that
// FUNC_RUN opens; dial and touch records keep none.
bool CategoryHasAppPath(KeyCategory category);

// Counts kept from a file: what the settings link can carry.
size_t MaxRecordCount(KeyCategory category);  // dials: four records per dial
inline constexpr size_t kMaxStoredProfiles = 8;
// Longest key-stroke text, program path or touch name taken from a file.
inline constexpr size_t kMaxStoredTextUnits = 1024;
inline constexpr size_t kApplicationNameUnits = 99;   // the link's field without its NUL
inline constexpr size_t kApplicationPathUnits = 259;

// The number of profiles a tablet gets from its AppList: CurrentUseCount in
// 8 bits, no more than the child elements of AppList (CurrentUseCount
// itself included) and no more than kMaxStoredProfiles.
size_t StoredProfileCount(int64_t currentUseCount, size_t appListChildElements);

// Mouse-mode speed as the relative motion needs it: 1 to 10. A missing or
// zero value becomes the factory speed 4, larger values 10.
uint8_t BoundMouseRate(uint8_t stored);
inline constexpr uint8_t kDefaultMouseRate = 4;

}  // namespace corv
