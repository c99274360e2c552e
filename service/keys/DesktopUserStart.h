// Starting a program as the user at the desktop while the service itself runs
// with administrator rights, so the user's programs never run elevated.
#pragma once

#include <string>

namespace corv {

// Opens a program (or a document with its associated program) with the
// access token of the desktop shell's process. False, with nothing started,
// when there is no shell or its token cannot be used.
bool OpenAsDesktopUser(const std::u16string& file);

}  // namespace corv
