// The key-stroke token names live with the settings application's in
// shared/core.
#pragma once

#include "shared/core/KeyNames.h"
