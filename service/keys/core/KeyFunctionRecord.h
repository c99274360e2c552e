// The in-memory key function and its flat records: the 564-byte touch form
// (name, code, key-stroke text, program path) and the 364-byte form of the
// other key lists.
#pragma once

#include "service/keys/core/ApplicationProfile.h"
#include "shared/core/KeyFunction.h"

namespace corv {

// Zero-filled; each text is cut so that its field keeps a terminating NUL.
wire::TouchFunction KeyFunctionToRecord(const KeyFunction& function);
// Each text up to its NUL or the end of its field, whichever comes first.
KeyFunction KeyFunctionFromRecord(const wire::TouchFunction& record);

wire::KeyFunction KeyFunctionToWire(const KeyFunction& function);
KeyFunction KeyFunctionFromWire(const wire::KeyFunction& record);

}  // namespace corv
