// Element names that the settings files may hold. Names that come from a
// settings file or over the settings link are checked here before they reach
// the XML document, so no outside text is ever used as anything but a name.
#pragma once

#include <cstddef>
#include <string_view>

namespace corv {

// Longest element name accepted; the longest name the system writes is a
// touch key's (99 units).
inline constexpr size_t kMaxXmlNameUnits = 255;

// True when `name` is a well-formed XML element name without a namespace
// prefix (no ':'), of 1 to kMaxXmlNameUnits UTF-16 units.
bool IsValidXmlElementName(std::u16string_view name);

}  // namespace corv
