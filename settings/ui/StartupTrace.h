// Start-up timings for the start-up bench. Off unless the environment
// variable LANTREL_STARTUP_TRACE names a file; then every mark appends one
// line "<performance-counter time in ms> <what>" to that file, so the bench
// can line the marks up against the moment it started the program. Off, a
// mark costs one test of a flag. User-interface thread only.
#pragma once

namespace corv::ui {

void TraceStartup(const char* what);

}  // namespace corv::ui
