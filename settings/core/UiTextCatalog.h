// Every section and key of the language files that the settings application
// reads. Each language file carries all of them; a test checks that.
#pragma once

#include <span>

namespace corv {

struct UiTextKey {
  const char16_t* section;
  const char16_t* key;
};

std::span<const UiTextKey> AllUiTextKeys();

}  // namespace corv
