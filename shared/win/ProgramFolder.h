// The folder of the running program (or of a given module), without the
// trailing backslash: where res\, language\ and the other programs are.
#pragma once

#include <windows.h>

#include <string>

namespace corv {

// Empty when the module's path cannot be read or does not fit MAX_PATH.
std::wstring ModuleFolder(HMODULE module);
inline std::wstring ProgramFolder() { return ModuleFolder(nullptr); }

}  // namespace corv
