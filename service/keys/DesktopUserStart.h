// Starting a program as the user at the desktop while the service itself runs
// with administrator rights, so the user's programs never run elevated.
#pragma once

#include <string>

namespace corv {

// Starts the program with the command line and the access token of the
// desktop shell's process. False, with nothing started, when there is no
// shell or its token cannot be used.
bool StartAsDesktopUser(const std::u16string& program, const std::u16string& commandLine);

// The desktop shell's program file (explorer.exe in the Windows folder); the
// empty text when the folder cannot be read.
std::u16string DesktopShellProgram();

}  // namespace corv
