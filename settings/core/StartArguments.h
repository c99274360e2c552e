// Lantrel starts hidden in the notification area only when its whole argument
// string is exactly "-hide" (case-sensitive); anything else is a normal start.
#pragma once

#include <string_view>

namespace corv {

bool IsHiddenStart(std::u16string_view arguments);

}  // namespace corv
