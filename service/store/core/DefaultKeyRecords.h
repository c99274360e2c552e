// Restoring key records from the factory records of a model (profile 0 of
// the default settings file), matched by position.
#pragma once

#include <cstdint>
#include <vector>

#include "service/keys/core/ApplicationProfile.h"

namespace corv {

// resetItem -1: every record i of `list` that has a factory record i takes
// it; records without one keep their values. resetItem k: only record k, and
// only when both the list and the factory records have it. A record takes
// FunctionCode, KeyStroke and AppPath, and for touch keys also TouchName.
// False when nothing was restored.
bool ApplyDefaultKeyRecords(const std::vector<KeyFunction>& defaults, KeyCategory category, int32_t resetItem,
                            std::vector<KeyFunction>& list);

}  // namespace corv
