// Connects this process to the service's notification pipe, starting the
// service when it is not running.
#pragma once

#include <windows.h>

#include "shared/win/ScopedHandle.h"

namespace corv::wintab {

// The fixed place the installer puts the service.
inline constexpr const wchar_t* kServicePath = L"C:\\Program Files\\Ostvale\\Corvenna.exe";

// At load: true with the client end of the pipe (overlapped, message read
// mode) in pipe; asks a service without administrator rights to make way
// for an elevated one, and starts the service once when it is absent.
bool ConnectDrawingPipe(ScopedHandle& pipe);

// After the service has gone: true with a pipe of a service that has
// started again within waitMs. Starts nothing.
bool ReconnectDrawingPipe(ScopedHandle& pipe, DWORD waitMs);

}  // namespace corv::wintab
