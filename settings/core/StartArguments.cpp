/*
 * Compares whole strings, so even a trailing space gives false.
 */
#include "settings/core/StartArguments.h"

namespace corv {

bool IsHiddenStart(std::u16string_view arguments) { return arguments == u"-hide"; }

}  // namespace corv
