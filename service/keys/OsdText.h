// Short texts for the settings application's message bar.
#pragma once

#include <cstdint>
#include <string>

namespace corv {

// The message bar gets at most this long to take a text, so a hung settings
// application never stalls the tablet.
inline constexpr uint32_t kOsdTextTimeoutMs = 500;

// Sends the text with WM_COPYDATA to the top-level window of class
// "MsgDisplay". False when there is no such window or it did not take the
// text in time. Never call it with a tablet's profile lock held.
bool SendOsdText(const std::u16string& text, uint32_t timeoutMs = kOsdTextTimeoutMs);

}  // namespace corv
