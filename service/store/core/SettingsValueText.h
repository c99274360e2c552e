// How numbers and texts are written to and read from the leaves of the
// settings files: integers as "%d", floats as "%f" (six decimals, full stop).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corv {

// Leading white space skipped, an optional sign, the digits up to the first
// other character; no digits give 0. Values beyond 64 bits saturate; callers
// keep the low bits their field holds.
int64_t ParseSettingsInteger(std::u16string_view text);

// A decimal number (sign, digits, fraction, exponent) after leading white
// space; no number, or one that is not finite, gives 0.0.
float ParseSettingsFloat(std::u16string_view text);

std::u16string FormatSettingsInteger(int64_t value);
std::u16string FormatSettingsFloat(float value);

// The first `maxUnits` units of `text`, never splitting a surrogate pair.
std::u16string CutText(std::u16string_view text, size_t maxUnits);

}  // namespace corv
