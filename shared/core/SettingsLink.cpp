// Compiles the record layouts once so that their static_asserts are checked
// in every build.
#include "shared/core/SettingsLink.h"
