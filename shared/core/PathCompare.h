// Program paths compared as the file system compares them: the whole text,
// case-insensitive. The service matches a foreground program with the
// profiles this way, and the settings application finds duplicates the same
// way.
#pragma once

#include <string_view>

namespace corv {

bool SamePath(std::u16string_view a, std::u16string_view b);

}  // namespace corv
