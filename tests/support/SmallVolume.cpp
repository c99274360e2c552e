/*
 * Finds the test volume through an environment variable and fills it by way of a single filler
 * file. Root turns the Unix path into a Wine path, and the other methods build on it, reading the
 * variable afresh on each call.
 */
#include "tests/support/SmallVolume.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "shared/win/ScopedHandle.h"
#include "tests/xml/TempFolder.h"

namespace corv::test {

namespace {

std::wstring FillerPath() { return SmallVolume::Root() + L"\\filler"; }

}  // namespace

std::wstring SmallVolume::Root() {
  wchar_t unixPath[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"CORV_SMALL_VOLUME", unixPath, MAX_PATH);
  // A length of MAX_PATH or more means that the value did not fit.
  if (length == 0 || length >= MAX_PATH || unixPath[0] != L'/') return std::wstring();
  std::wstring root = L"Z:";
  // /tmp/small/ becomes Z:\tmp\small; the trim below stops at three characters to keep "Z:\"
  // whole.
  for (const wchar_t* c = unixPath; *c; ++c) root += *c == L'/' ? L'\\' : *c;
  while (root.size() > 3 && root.back() == L'\\') root.pop_back();
  return root;
}

uint64_t SmallVolume::FreeBytes() {
  ULARGE_INTEGER available{}, total{}, free{};
  if (!GetDiskFreeSpaceExW((Root() + L"\\").c_str(), &available, &total, &free)) return 0;
  return available.QuadPart;
}

uint64_t SmallVolume::Fill(uint64_t leaveBytes) {
  const uint64_t free = FreeBytes();
  if (free <= leaveBytes) return free;
  // Append access lets a second Fill add to the filler already there.
  const ScopedHandle file(CreateFileW(FillerPath().c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return free;
  const std::vector<char> block(64 * 1024, 'f');
  uint64_t left = free - leaveBytes;
  while (left > 0) {
    const DWORD size = static_cast<DWORD>(std::min<uint64_t>(left, block.size()));
    DWORD written = 0;
    // The volume may be full before the computed amount is written, so the result is measured
    // again.
    if (!WriteFile(file.get(), block.data(), size, &written, nullptr) || written == 0) break;
    left -= std::min<uint64_t>(left, written);
  }
  return FreeBytes();
}

void SmallVolume::MakeRoom() { DeleteFileW(FillerPath().c_str()); }

void SmallVolume::Clear() {
  if (!Root().empty()) RemoveFolderContents(Root());
}

}  // namespace corv::test
