// MD5 digest (RFC 1321) of a file's whole content through the system's
// cryptographic service, as 32 upper-case hexadecimal characters.
#pragma once

#include <string>

namespace corv {

// False, with digest empty, when the file cannot be read or hashed.
bool ComputeFileMd5(const std::wstring& path, std::wstring& digest);
// The same over bytes in memory.
bool ComputeMd5(const void* bytes, size_t size, std::wstring& digest);

}  // namespace corv
