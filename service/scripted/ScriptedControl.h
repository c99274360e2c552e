// The control channel of the scripted-tablet service: the named pipe
// "\\.\pipe\CorvennaScriptedControl" (message mode, local clients only).
// Each request is one line of words, each reply one message: "ok" or
// "error <reason>" on its first line, data lines after it.
//
//   plug <name> [family=<f>] [key=value ...]   plug in a tablet (see ScriptedTabletDescription.h);
//                                              "silent=1" adds it without an arrival message
//   arrive <name>                              send the arrival message for it again
//   unplug <name>                              unplug it (removal message)
//   held <name>                                "ok" while an open of it waits (holdopen=1)
//   release <name>                             let its held open go on
//   play <name> [every=<us>] <hex> [<hex> ...] queue input reports for it to read; with every=
//                                              one is read every <us> microseconds (a played
//                                              stream without a request per report)
//   written <name>                             output reports written to it: "<ms> <hex>" per line
//   failwrites <name> <count>                  its next <count> writes fail (and are not recorded)
//   list                                       the service's tablets: "handle=... key=value ... model=<text>"
//   launches                                   programs the service would have started
//   admin 0|1                                  what the administrator check answers
//   startup                                    "ok done" once start-up has opened the tablets
//                                              present, "ok opening" before
//   quit                                       shut the service down
//
// The pipe is served from before start-up opens the tablets present, so that
// a test can unplug one whose open it holds.
#pragma once

#include <string>

namespace corv::scripted {

class ScriptedDeviceBackend;

inline constexpr wchar_t kControlPipeName[] = L"\\\\.\\pipe\\CorvennaScriptedControl";

// Serves the pipe on a thread of its own; returns at once.
void StartControlServer(ScriptedDeviceBackend& backend);
// Start-up has opened the tablets present ("startup" answers "ok done").
void MarkStartupDone();

// Runs one request line and returns the reply (used by the pipe server).
std::string RunControlCommand(ScriptedDeviceBackend& backend, const std::string& line, bool& quit);

}  // namespace corv::scripted
