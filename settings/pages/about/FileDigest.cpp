/*
 * Reads a whole file into memory and hashes it in one call to the system's service. Both functions
 * clear the digest first and fill it only on success, so a failure never leaves an older value in
 * it.
 */
#include "settings/pages/about/FileDigest.h"

#include <windows.h>
#include <wincrypt.h>

#include <vector>

#include "shared/win/ScopedHandle.h"

namespace corv {

bool ComputeMd5(const void* bytes, size_t size, std::wstring& digest) {
  digest.clear();
  // CryptHashData takes a 32-bit length; a larger size would be cut off by the cast below.
  if (size > MAXDWORD) return false;
  HCRYPTPROV provider = 0;
  if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return false;
  HCRYPTHASH hash = 0;
  BYTE value[16] = {};
  DWORD valueSize = sizeof value;
  bool ok = CryptCreateHash(provider, CALG_MD5, 0, 0, &hash) &&
            CryptHashData(hash, static_cast<const BYTE*>(bytes), static_cast<DWORD>(size), 0) &&
            CryptGetHashParam(hash, HP_HASHVAL, value, &valueSize, 0) && valueSize == sizeof value;
  // The handle is still zero when creating the hash failed, and the provider is released after the
  // hash that belongs to it.
  if (hash) CryptDestroyHash(hash);
  CryptReleaseContext(provider, 0);
  if (!ok) return false;
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  for (BYTE b : value) {
    // High half first: the byte 63 gives 63 >> 4 = 3 and 63 & 15 = 15, hence "3F".
    digest.push_back(kHex[b >> 4]);
    digest.push_back(kHex[b & 15]);
  }
  return true;
}

bool ComputeFileMd5(const std::wstring& path, std::wstring& digest) {
  digest.clear();
  ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return false;
  LARGE_INTEGER size = {};
  // Wintab32 builds are small; anything near this bound is not one.
  constexpr LONGLONG kMaxBytes = 64ll << 20;
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxBytes) return false;
  std::vector<BYTE> content(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  // An empty file needs no read. A short read counts as failure, so no digest is made of part of a
  // file.
  if (!content.empty() &&
      (!ReadFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &read, nullptr) ||
       read != content.size()))
    return false;
  return ComputeMd5(content.data(), content.size(), digest);
}

}  // namespace corv
