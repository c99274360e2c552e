// Feeds arbitrary requests to the settings-link handler, one request or a
// sequence of them (back to back, each as long as its header says), against
// two tablets with profiles, defaults and a pen display. Every reply must fit
// one message and carry a Length equal to its size.
#include <cstdlib>
#include <cstring>

#include "service/link/core/SettingsRequestHandler.h"
#include "tests/fuzz/FuzzInputLimit.h"
#include "tests/service/link/FakeSettingsHost.h"
#include "tests/service/link/RequestSequence.h"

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

// A request of the largest size the link carries and another one after it
// (a set followed by the get that reads it back).
CORV_FUZZ_MAX_LEN(2 * kSettingsMessageMax)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  test::FakeSettingsHost host;
  Setup(host);
  static SettingsReply reply;
  test::ForEachRequest(data, size, [&](const uint8_t* request, size_t length) {
    HandleRequest(request, length, host, reply);
    Check(reply.Length <= kSettingsMessageMax);
    if (reply.Length > 4) {
      uint16_t replyLength;
      std::memcpy(&replyLength, reply.Bytes, 2);
      Check(replyLength == reply.Length);
    }
    for (auto& t : host.tablets) {
      Check(t->profiles.size() <= kMaxAppProfiles || t->profiles.size() == 2);
      for (auto& report : t->writtenReports) Check(report.size() <= kMaxWriteReportBytes);
    }
  });
  return 0;
}
