// Which application profile serves a key event.
#pragma once

#include <string>
#include <string_view>

#include "service/keys/core/ApplicationProfile.h"
#include "shared/core/PathCompare.h"

namespace corv {

// The profile for the foreground process's image path: profile 0 when there
// is at most one profile or none matches, else the first profile from 1 on
// whose path equals it. -1 when the tablet has no profiles. An unreadable
// path is passed as the empty text.
int SelectProfileIndex(const ProfileList& profiles, std::u16string_view foregroundPath);

// Steps the profile's dial to its next mode that has a function, skipping
// FUNC_NO_ACTION. Returns whether the new mode has a text to show on the
// message bar, written to osdText. Does nothing for a dial the profile holds
// no records for.
bool AdvanceDialMode(ApplicationProfile& profile, uint32_t dial, std::u16string* osdText);

}  // namespace corv
