// Connects this process to the service's notification pipe, starting the
// service when it is not running.
#pragma once

#include <windows.h>

namespace corv::wintab {

// The fixed place the installer puts the service.
inline constexpr const wchar_t* kServicePath = L"C:\\Program Files\\Ostvale\\Corvenna.exe";

// True with the client end of the pipe (overlapped, message read mode) in *pipe.
bool ConnectDrawingPipe(HANDLE* pipe);

}  // namespace corv::wintab
