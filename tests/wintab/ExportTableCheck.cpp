// Reads the export tables of both Wintab32 builds (x86_64 and i686) and checks
// that each exports exactly the 45 Wintab functions under their standard
// ordinals, with undecorated names. Called with the build root folder.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Parses the PE headers by hand, so one program can check both a 64-bit and a 32-bit DLL without
// loading either. CheckDll reads the whole file into a PeImage, walks from the DOS header to the
// section table, and uses the sections to turn export addresses into file offsets. The names and
// ordinals it finds are then compared with this table in both directions. main turns the two
// results into the exit code.
const std::map<std::string, uint32_t> kExpected = {
    {"WTInfoA", 20},
    {"WTOpenA", 21},
    {"WTClose", 22},
    {"WTPacketsGet", 23},
    {"WTPacket", 24},
    {"WTEnable", 40},
    {"WTOverlap", 41},
    {"WTConfig", 60},
    {"WTGetA", 61},
    {"WTSetA", 62},
    {"WTExtGet", 63},
    {"WTExtSet", 64},
    {"WTSave", 65},
    {"WTRestore", 66},
    {"WTPacketsPeek", 80},
    {"WTDataGet", 81},
    {"WTDataPeek", 82},
    {"WTQueuePackets", 83},
    {"WTQueueSizeGet", 84},
    {"WTQueueSizeSet", 85},
    {"WTMgrOpen", 100},
    {"WTMgrClose", 101},
    {"WTMgrContextEnum", 120},
    {"WTMgrContextOwner", 121},
    {"WTMgrDefContext", 122},
    {"WTMgrDeviceConfig", 140},
    {"WTMgrExt", 180},
    {"WTMgrCsrEnable", 181},
    {"WTMgrCsrButtonMap", 182},
    {"WTMgrCsrPressureBtnMarks", 183},
    {"WTMgrCsrPressureResponse", 184},
    {"WTMgrCsrExt", 185},
    {"WTQueuePacketsEx", 200},
    {"WTMgrCsrPressureBtnMarksEx", 201},
    {"WTMgrConfigReplaceExA", 202},
    {"WTMgrPacketHookExA", 203},
    {"WTMgrPacketUnhook", 204},
    {"WTMgrPacketHookNext", 205},
    {"WTMgrDefContextEx", 206},
    {"WTInfoW", 1020},
    {"WTOpenW", 1021},
    {"WTGetW", 1061},
    {"WTSetW", 1062},
    {"WTMgrConfigReplaceExW", 1202},
    {"WTMgrPacketHookExW", 1203},
};

class PeImage {
 public:
  explicit PeImage(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}

  bool Read(uint32_t offset, void* out, size_t size) const {
    // The size is compared with the bytes left, not added to offset, so a huge offset can't wrap
    // around. In a 100-byte image, 4 bytes at offset 98 fail because only 2 are left.
    if (offset > m_Bytes.size() || size > m_Bytes.size() - offset) return false;
    std::memcpy(out, m_Bytes.data() + offset, size);
    return true;
  }
  uint32_t U32(uint32_t offset, bool* ok) const {
    uint32_t v = 0;
    // A failed read yields 0 and clears ok, and nothing here sets it back to true, so a caller can
    // chain many reads and test the flag once.
    if (!Read(offset, &v, 4)) *ok = false;
    return v;
  }
  uint16_t U16(uint32_t offset, bool* ok) const {
    uint16_t v = 0;
    if (!Read(offset, &v, 2)) *ok = false;
    return v;
  }
  size_t Size() const { return m_Bytes.size(); }

 private:
  std::vector<uint8_t> m_Bytes;
};

struct Section {
  uint32_t VirtualAddress;
  uint32_t VirtualSize;
  uint32_t RawOffset;
  uint32_t RawSize;
};

bool CheckDll(const std::string& path, uint16_t machine, uint16_t magic) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::printf("%s: cannot open\n", path.c_str());
    return false;
  }
  PeImage pe(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
  bool ok = true;
  const uint32_t nt = pe.U32(0x3C, &ok);
  if (pe.U32(nt, &ok) != 0x00004550) {
    std::printf("%s: not a PE image\n", path.c_str());
    return false;
  }
  const uint32_t coff = nt + 4;
  if (pe.U16(coff, &ok) != machine) {
    std::printf("%s: machine %04x, expected %04x\n", path.c_str(), pe.U16(coff, &ok), machine);
    return false;
  }
  const uint16_t sectionCount = pe.U16(coff + 2, &ok);
  const uint16_t optionalSize = pe.U16(coff + 16, &ok);
  const uint32_t optional = coff + 20;
  if (pe.U16(optional, &ok) != magic) {
    std::printf("%s: optional header magic %04x, expected %04x\n", path.c_str(), pe.U16(optional, &ok), magic);
    return false;
  }
  // The data directories start 16 bytes later in a 64-bit image (magic 0x20B), where four stack
  // and heap sizes take 8 bytes each instead of 4. The export directory is the first entry.
  const uint32_t exportDirectory = optional + (magic == 0x20B ? 112 : 96);
  const uint32_t exportRva = pe.U32(exportDirectory, &ok);

  std::vector<Section> sections;
  for (uint32_t i = 0; i < sectionCount; ++i) {
    const uint32_t s = optional + optionalSize + 40 * i;
    sections.push_back({pe.U32(s + 12, &ok), pe.U32(s + 8, &ok), pe.U32(s + 20, &ok), pe.U32(s + 16, &ok)});
  }
  // Maps an address in the loaded image to a place in the file. With a section at address 0x3000
  // and raw offset 0x1200, 0x3010 becomes 0x1210. RawSize is the limit because only those bytes
  // exist in the file; an address in no section clears ok.
  auto fileOffset = [&](uint32_t rva) -> uint32_t {
    for (const Section& s : sections) {
      if (rva >= s.VirtualAddress && rva - s.VirtualAddress < s.RawSize) return s.RawOffset + rva - s.VirtualAddress;
    }
    ok = false;
    return 0;
  };
  const uint32_t dir = fileOffset(exportRva);
  const uint32_t base = pe.U32(dir + 16, &ok);
  const uint32_t nameCount = pe.U32(dir + 24, &ok);
  const uint32_t names = fileOffset(pe.U32(dir + 32, &ok));
  const uint32_t ordinals = fileOffset(pe.U32(dir + 36, &ok));
  // The cap keeps a corrupt count from driving the loop below through millions of entries.
  if (!ok || nameCount > 10000) {
    std::printf("%s: unreadable export directory\n", path.c_str());
    return false;
  }

  std::map<std::string, uint32_t> found;
  for (uint32_t i = 0; i < nameCount && ok; ++i) {
    const uint32_t nameOffset = fileOffset(pe.U32(names + 4 * i, &ok));
    std::string name;
    // Stops at the terminator, the end of the file or 256 characters, so a name without a
    // terminator can't run on.
    for (uint32_t p = nameOffset; ok && p < pe.Size() && name.size() < 256; ++p) {
      char ch = 0;
      pe.Read(p, &ch, 1);
      if (ch == 0) break;
      name += ch;
    }
    // The ordinal table holds 16-bit indexes relative to base: with base 20, an index of 1 means
    // ordinal 21.
    found[name] = base + pe.U16(ordinals + 2 * i, &ok);
  }
  if (!ok) {
    std::printf("%s: unreadable export names\n", path.c_str());
    return false;
  }

  bool good = true;
  for (const auto& [name, ordinal] : kExpected) {
    auto it = found.find(name);
    if (it == found.end()) {
      std::printf("%s: %s missing\n", path.c_str(), name.c_str());
      good = false;
    } else if (it->second != ordinal) {
      std::printf("%s: %s at ordinal %u, expected %u\n", path.c_str(), name.c_str(), it->second, ordinal);
      good = false;
    }
  }
  // The second direction catches extras. A decorated name such as _WTClose@4 is reported twice:
  // WTClose as missing above, the decorated form as unexpected here.
  for (const auto& [name, ordinal] : found) {
    if (kExpected.count(name) == 0) {
      std::printf("%s: unexpected export %s (ordinal %u)\n", path.c_str(), name.c_str(), ordinal);
      good = false;
    }
  }
  std::printf("%s: %zu exports %s\n", path.c_str(), found.size(), good ? "as expected" : "WRONG");
  return good;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: %s <build root>\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  bool good = CheckDll(root + "/win64/bin/Wintab32.dll", 0x8664, 0x20B);
  // The call stands left of && so that the 32-bit DLL is checked and reported even when the 64-bit
  // one has failed.
  good = CheckDll(root + "/win32/bin/Wintab32.dll", 0x014C, 0x10B) && good;
  return good ? 0 : 1;
}
