// Start-up and shutdown of the service, shared by Corvenna.exe and the
// scripted-tablet service (which differ only in their seams).
#pragma once

namespace corv {

// The whole life of the service; returns 0 (a second copy returns at once).
// openingTablets, when given, runs just before start-up opens the tablets
// present (arrivals and removals may reach the window thread from then on);
// started once they have been opened.
int RunService(void (*openingTablets)() = nullptr, void (*started)() = nullptr);

// Saves the user settings file, stops the tablets (each lets go of the keys
// and buttons it holds) and ends the process. Ends it rather than returning
// from the entry point, so that no static object is destroyed while window
// or Wintab threads still run.
[[noreturn]] void ShutdownService();

// Ends the process at once without saving anything, after the tablets have
// let go of what they hold.
[[noreturn]] void ExitServiceWithoutSaving();

}  // namespace corv
