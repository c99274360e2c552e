// The two players of key-stroke texts: one for controls that have a press and
// a release, one for dial detents.
#pragma once

#include <cstdint>
#include <string_view>

#include "service/keys/core/InputSink.h"
#include "service/keys/core/KeyLayout.h"

namespace corv {

// Plays a text for one press or one release. Without "&" the press sends the
// keys down in text order and the release sends them up in the same order;
// with "&" the press plays the part before it and the release the part after
// it. The part follows the press flag alone, so a lost event cannot swap the
// halves of later presses. A typed character that needs Shift, Ctrl or Alt is
// typed completely on press; after a modifier token the characters' shift
// states are dropped.
void PlayKeyStroke(std::u16string_view text, bool press, int32_t applicationCode, const KeyLayout& layout,
                   InputSink& sink);

// Plays one detent: direction 0 the part before "&" (nothing without one),
// any other direction the part after it (the whole text without one). Each
// key is tapped; the modifier tokens of the part are held down around the
// keys, so "{CTRL}z" is Ctrl+Z.
void PlayDialKeyStroke(std::u16string_view text, int32_t direction, const KeyLayout& layout, InputSink& sink);

}  // namespace corv
