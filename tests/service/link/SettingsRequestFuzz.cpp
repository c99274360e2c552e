// Feeds arbitrary requests to the settings-link handler, one request or a
// sequence of them (split at 0xFF 0xFF 0xFF 0xFF), against two tablets with
// profiles, defaults and a pen display. Every reply must fit one message and
// carry a Length equal to its size.
#include <cstdlib>
#include <cstring>

#include "service/link/core/SettingsRequestHandler.h"
#include "tests/service/link/FakeSettingsHost.h"

using namespace corv;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void Setup(test::FakeSettingsHost& host) {
  for (uint64_t handle : {uint64_t{1}, uint64_t{2}}) {
    test::FakeTablet& t = host.AddTablet(handle);
    t.device.DialCount = handle == 1 ? 2 : 9;
    t.device.IsPenDisplay = handle == 2;
    t.device.VendorId = 0x6A1D;
    t.device.ProductId = 0x1002;
    t.profiles.resize(2);
    for (auto& p : t.profiles) {
      for (int c = 0; c < kKeyCategoryCount; ++c) p.Lists[c].resize(3 + c * 3);
    }
    for (int c = 0; c < kKeyCategoryCount; ++c) t.defaultKeys[c] = std::vector<KeyFunction>(c * 5);
    t.defaultPenInfo = wire::PenInfoRecord{};
    t.defaultScreenMap = wire::ScreenMapRecord{};
  }
  host.monitors.resize(3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  test::FakeSettingsHost host;
  Setup(host);
  static SettingsReply reply;
  size_t start = 0;
  while (start <= size) {
    size_t end = start;
    while (end + 4 <= size && std::memcmp(data + end, "\xFF\xFF\xFF\xFF", 4) != 0) ++end;
    if (end + 4 > size) end = size;
    HandleRequest(data + start, end - start, host, reply);
    Check(reply.Length <= kSettingsMessageMax);
    if (reply.Length > 4) {
      uint16_t length;
      std::memcpy(&length, reply.Bytes, 2);
      Check(length == reply.Length);
    }
    for (auto& t : host.tablets) {
      Check(t->profiles.size() <= kMaxAppProfiles || t->profiles.size() == 2);
      for (auto& report : t->writtenReports) Check(report.size() <= kMaxWriteReportBytes);
    }
    start = end + 4;
  }
  return 0;
}
