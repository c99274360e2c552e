// What the report path needs from the key-function module: running key
// records, classifying the foreground application and the state that the
// classifier keeps. Called on the tablet's processing thread.
#pragma once

#include <cstdint>

#include "service/core/KeyEvent.h"

namespace corv {

class CTablet;

// Runs the record that the event names, in the profile selected for the
// foreground application (profile 0 for pen buttons), under the tablet's
// profile lock.
void DispatchKeyEvent(CTablet& tablet, const KeyEvent& event);

// The foreground application's code, classified now.
int32_t ClassifyForegroundForReports(CTablet& tablet);

// A window of class "sfl_window_class" was seen by the last classification.
bool SflWindowFlag();

}  // namespace corv
