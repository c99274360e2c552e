// The request fuzzer starts from its corpus: a command that no seed carries
// well-formed is left to chance, and a handler that only a well-formed
// request reaches may never run at all.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "service/link/core/SettingsRequestHandler.h"
#include "tests/service/link/FakeSettingsHost.h"
#include "tests/service/link/RequestSequence.h"

namespace corv::test {
namespace {

using Bytes = std::vector<uint8_t>;

std::vector<Bytes> ReadCorpus(std::vector<std::string>& names) {
  std::vector<Bytes> files;
  const std::filesystem::path folder =
      std::filesystem::path(CORV_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "settings_request_fuzz";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    names.push_back(entry.path().filename().string());
  }
  return files;
}

TEST(SettingsRequestCorpus, SeedsEveryCommandWithAServedRequest) {
  std::vector<std::string> names;
  const std::vector<Bytes> corpus = ReadCorpus(names);
  ASSERT_FALSE(corpus.empty());

  // Command -> the seed that carries a well-formed request of it.
  std::map<uint16_t, std::string> seeded;
  for (size_t i = 0; i < corpus.size(); ++i) {
    FakeSettingsHost host;
    host.AddTablet(1).profiles.resize(2);
    host.AddTablet(2).profiles.resize(2);
    static SettingsReply reply;
    // Split as the fuzz target splits its input.
    ForEachRequest(corpus[i].data(), corpus[i].size(), [&](const uint8_t* request, size_t length) {
      if (length < 4) return;
      uint16_t command;
      std::memcpy(&command, request + 2, sizeof command);
      if (HandleRequest(request, length, host, reply) == RequestOutcome::Served) {
        seeded.emplace(command, names[i]);
      }
    });
  }

  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    const SettingsCommandShape* shape = FindSettingsCommandShape(static_cast<uint16_t>(code));
    if (shape == nullptr) continue;
    EXPECT_TRUE(seeded.count(static_cast<uint16_t>(code)))
        << "no seed serves command 0x" << std::hex << code;
  }
}

}  // namespace
}  // namespace corv::test
