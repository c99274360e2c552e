// The small volume that the test runner mounts for a test of kind
// wine-small-volume (a 256 KiB tmpfs, tests/wine-env.sh): its Unix path is in
// CORV_SMALL_VOLUME, and Wine shows it under drive Z:. A test fills it to
// see what a full disk does to the files written there.
#pragma once

#include <cstdint>
#include <string>

namespace corv::test {

class SmallVolume {
 public:
  // The volume's folder ("Z:\tmp\..."); empty when the runner mounted none.
  static std::wstring Root();

  // Writes a filler file until `leaveBytes` are free (a multiple of the
  // 4 KiB page); the bytes free afterwards.
  static uint64_t Fill(uint64_t leaveBytes);
  // Removes the filler: the room it took is free again.
  static void MakeRoom();
  static uint64_t FreeBytes();
  // Removes everything on the volume.
  static void Clear();
};

}  // namespace corv::test
