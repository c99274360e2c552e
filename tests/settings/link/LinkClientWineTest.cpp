// The settings-link client against a pipe server that answers with the
// replies of a table: a record reply is taken only when it holds the whole
// record, a block or array reply only when its own length holds what its
// count states.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <vector>

#include "settings/link/SettingsLinkClient.h"
#include "shared/core/ByteOrder.h"
#include "tests/settings/link/CannedSettingsServer.h"

namespace corv {
namespace {

using Bytes = std::vector<uint8_t>;
using test::CannedSettingsServer;

// A header with a stated count, followed by `present` zeroed elements.
Bytes FunctionReply(uint32_t count, size_t present, size_t elementSize) {
  Bytes body(sizeof(wire::FunctionArrayHeader) + present * elementSize, 0);
  WriteU32LE(body.data() + offsetof(wire::FunctionArrayHeader, ElementCount), count);
  return body;
}

Bytes AppListReply(uint32_t count, size_t present) {
  Bytes body(sizeof(wire::AppListHeader) + present * sizeof(wire::ApplicationEntry), 0);
  WriteU32LE(body.data() + offsetof(wire::AppListHeader, AppCount), count);
  return body;
}

Bytes RectsReply(uint32_t count, size_t present) {
  Bytes body(4 + present * sizeof(wire::WireRect), 0);
  WriteU32LE(body.data(), count);
  return body;
}

// The client on an open pipe to a server that answers what the test sets.
class LinkClientTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Ready());
    client.LaunchService = [] {};
    ASSERT_TRUE(client.OpenSettingsPipe());
  }

  CannedSettingsServer server;
  CSettingsLinkClient client;  // closed first: the server then stops reading
};

FunctionArrayBlock OneElementBlock(KeyCategory category) {
  FunctionArrayBlock block(category);
  const Bytes body = FunctionReply(1, 1, ElementSizeOf(category));
  block.AssignReply(body.data(), body.size());
  return block;
}

TEST_F(LinkClientTest, ReplyIsTakenOnlyWhenItsLengthHoldsItsCount) {
  const size_t key = sizeof(wire::KeyFunction);
  const size_t dial = sizeof(wire::DialFunctionGroup);
  const size_t touch = sizeof(wire::TouchFunction);
  struct Case {
    const char* what;
    Bytes reply;
    bool taken;
    uint32_t countAfter;  // of the block the call was given
    std::function<bool(CSettingsLinkClient&, uint32_t&)> call;
  };
  // Each call starts from a block that holds one element, so a refused reply
  // shows as the count staying 1.
  auto hotkeyGet = [](CSettingsLinkClient& c, uint32_t& count) {
    FunctionArrayBlock block = OneElementBlock(KeyCategory::Hotkey);
    const bool ok = c.SendGetUserSettingHotkeyData(block);
    count = block.ElementCount();
    return ok;
  };
  auto hotkeyReset = [](CSettingsLinkClient& c, uint32_t& count) {
    FunctionArrayBlock block = OneElementBlock(KeyCategory::Hotkey);
    const bool ok = c.SendResetUserSettingHotkeyData(block, -1);
    count = block.ElementCount();
    return ok;
  };
  auto dialGet = [](CSettingsLinkClient& c, uint32_t& count) {
    FunctionArrayBlock block = OneElementBlock(KeyCategory::Dial);
    const bool ok = c.SendGetUserSettingDialData(block);
    count = block.ElementCount();
    return ok;
  };
  auto touchGet = [](CSettingsLinkClient& c, uint32_t& count) {
    FunctionArrayBlock block = OneElementBlock(KeyCategory::Touch);
    const bool ok = c.SendGetUserSettingTouchData(block);
    count = block.ElementCount();
    return ok;
  };
  auto appsGet = [](CSettingsLinkClient& c, uint32_t& count) {
    AppListBlock block(7);
    const wire::ApplicationEntry entry{};
    const wire::ApplicationEntry* one[] = {&entry};
    AppListBlock::Build(7, one, block);
    const bool ok = c.SendGetUserSettingAppList(block);
    count = block.AppCount();
    return ok;
  };
  auto rectsGet = [](CSettingsLinkClient& c, uint32_t& count) {
    std::vector<wire::WireRect> rects(1);
    const bool ok = c.SendGetMonitorRects(rects);
    count = static_cast<uint32_t>(rects.size());
    return ok;
  };
  const Case cases[] = {
      {"keys: header only, claiming one", FunctionReply(1, 0, key), false, 1, hotkeyGet},
      {"keys: two claimed, one present", FunctionReply(2, 1, key), false, 1, hotkeyGet},
      {"keys: none", FunctionReply(0, 0, key), true, 0, hotkeyGet},
      {"keys: three present", FunctionReply(3, 3, key), true, 3, hotkeyGet},
      {"keys: bytes past the count", FunctionReply(2, 3, key), true, 2, hotkeyGet},
      {"keys: more than a message carries", FunctionReply(17, 17, key), false, 1, hotkeyGet},
      {"keys: shorter than a header", Bytes(8, 0), false, 1, hotkeyGet},
      {"reset: header only, claiming one", FunctionReply(1, 0, key), false, 1, hotkeyReset},
      {"reset: two present", FunctionReply(2, 2, key), true, 2, hotkeyReset},
      {"dials: one group short", FunctionReply(2, 1, dial), false, 1, dialGet},
      {"dials: two groups", FunctionReply(2, 2, dial), true, 2, dialGet},
      {"touch: header only, claiming one", FunctionReply(1, 0, touch), false, 1, touchGet},
      {"apps: header only, claiming one", AppListReply(1, 0), false, 1, appsGet},
      {"apps: two present", AppListReply(2, 2), true, 2, appsGet},
      {"apps: more than the link allows", AppListReply(9, 9), false, 1, appsGet},
      {"monitors: two claimed, one present", RectsReply(2, 1), false, 1, rectsGet},
      {"monitors: two present", RectsReply(2, 2), true, 2, rectsGet},
  };
  for (const Case& c : cases) {
    server.SetReply(c.reply);
    uint32_t count = 0;
    EXPECT_EQ(c.call(client, count), c.taken) << c.what;
    EXPECT_EQ(count, c.countAfter) << c.what;
    EXPECT_TRUE(client.IsOpen()) << c.what;  // the link stays in step
  }
}

// One call whose reply is a fixed record, on a record held as bytes.
struct FixedRecordCall {
  const char* what;
  size_t size;
  std::function<bool(CSettingsLinkClient&, uint8_t*)> call;
};

template <class Record>
FixedRecordCall Fixed(const char* what, bool (CSettingsLinkClient::*send)(Record&)) {
  return {what, sizeof(Record), [send](CSettingsLinkClient& client, uint8_t* bytes) {
            Record record;
            std::memcpy(&record, bytes, sizeof record);
            const bool taken = (client.*send)(record);
            std::memcpy(bytes, &record, sizeof record);
            return taken;
          }};
}

TEST_F(LinkClientTest, ARecordReplyShorterThanItsRecordLeavesTheRecordUntouched) {
  using L = CSettingsLinkClient;
  const FixedRecordCall calls[] = {
      {"tablet handle", sizeof(uint64_t),
       [](CSettingsLinkClient& c, uint8_t* bytes) {
         uint64_t handle;
         std::memcpy(&handle, bytes, sizeof handle);
         const bool taken = c.SendGetTabletHandle(0, handle);
         std::memcpy(bytes, &handle, sizeof handle);
         return taken;
       }},
      Fixed("tablet info", &L::SendGetTabletInfo),
      Fixed("core info", &L::SendGetTabletCoreInfo),
      Fixed("pen info", &L::SendGetUserSettingPenInfo),
      Fixed("pen info reset", &L::SendResetUserSettingPenInfo),
      Fixed("work area", &L::SendGetUserSettingWorkAreaInfo),
      Fixed("work area reset", &L::SendResetUserSettingWorkAreaInfo),
      Fixed("screen map", &L::SendGetUserSettingScreenMapInfo),
      Fixed("screen map reset", &L::SendResetUserSettingScreenMapInfo),
      Fixed("captured area", &L::SendGetCapturedWorkArea),
      Fixed("fine-mode rectangles", &L::SendGetFineModeRect),
  };
  for (const FixedRecordCall& c : calls) {
    const Bytes held(c.size, 0x5A);
    // Header only, one byte, one byte short: refused, not a byte taken.
    for (size_t length : {size_t{0}, size_t{1}, c.size - 1}) {
      server.SetReply(Bytes(length, 0xC3));
      Bytes record = held;
      EXPECT_FALSE(c.call(client, record.data())) << c.what << ", " << length << " bytes";
      EXPECT_EQ(record, held) << c.what << ", " << length << " bytes";
      EXPECT_TRUE(client.IsOpen()) << c.what;  // the short reply was consumed whole
    }
    // The whole record, and one with bytes past it: the record is taken.
    for (size_t length : {c.size, c.size + 3}) {
      server.SetReply(Bytes(length, 0xC3));
      Bytes record = held;
      EXPECT_TRUE(c.call(client, record.data())) << c.what << ", " << length << " bytes";
      EXPECT_EQ(record, Bytes(c.size, 0xC3)) << c.what << ", " << length << " bytes";
    }
  }
}

}  // namespace
}  // namespace corv
