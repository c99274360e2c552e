// A tablet's state for its key functions.
#pragma once

#include <cstdint>

#include "service/core/KeyDispatcher.h"

namespace corv {

struct TabletKeys {
  KeyDispatcher Dispatcher;  // used by the tablet's processing thread only
  uint8_t EraserMode = 0;    // 0 pen, 1 eraser; read by the Windows Ink path
  uint8_t DialSelect = 0;    // the dial the last dial event addressed (0 or 1); written by the decoder
};

}  // namespace corv
