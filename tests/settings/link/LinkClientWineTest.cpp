// The settings-link client against a pipe server that answers with the
// replies of a table: a block or array reply is taken only when its own
// length holds what its count states.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "settings/link/SettingsLinkClient.h"
#include "shared/core/ByteOrder.h"
#include "shared/win/WideText.h"

namespace corv {
namespace {

using Bytes = std::vector<uint8_t>;

// One pipe instance that answers each request with the reply body set last.
class CannedServer {
 public:
  CannedServer() {
    pipe_ = CreateNamedPipeW(Wide(kSettingsPipeName), PIPE_ACCESS_DUPLEX,
                             PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 8192, 8192, 0, nullptr);
    thread_ = std::thread([this] { Serve(); });
  }
  ~CannedServer() {
    stop_ = true;
    // A server still waiting for its client gets one that leaves at once.
    HANDLE poke = CreateFileW(Wide(kSettingsPipeName), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (poke != INVALID_HANDLE_VALUE) CloseHandle(poke);
    thread_.join();
    CloseHandle(pipe_);
  }
  bool Ready() const { return pipe_ != INVALID_HANDLE_VALUE; }
  void SetReply(Bytes body) {
    std::lock_guard<std::mutex> guard(lock_);
    reply_ = std::move(body);
  }

 private:
  void Serve() {
    if (!ConnectNamedPipe(pipe_, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return;
    uint8_t request[kSettingsMessageMax];
    while (!stop_) {
      DWORD got = 0;
      if (!ReadFile(pipe_, request, sizeof request, &got, nullptr) || got < 4) return;
      Bytes message(4);
      {
        std::lock_guard<std::mutex> guard(lock_);
        WriteU16LE(message.data(), static_cast<uint16_t>(4 + reply_.size()));
        std::memcpy(message.data() + 2, request + 2, 2);  // the request's command
        message.insert(message.end(), reply_.begin(), reply_.end());
      }
      DWORD written = 0;
      if (!WriteFile(pipe_, message.data(), static_cast<DWORD>(message.size()), &written, nullptr)) return;
    }
  }

  HANDLE pipe_ = INVALID_HANDLE_VALUE;
  std::thread thread_;
  std::mutex lock_;
  Bytes reply_;
  std::atomic<bool> stop_{false};
};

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

FunctionArrayBlock OneElementBlock(KeyCategory category) {
  FunctionArrayBlock block(category);
  const Bytes body = FunctionReply(1, 1, ElementSizeOf(category));
  block.AssignReply(body.data(), body.size());
  return block;
}

TEST(LinkClientTest, ReplyIsTakenOnlyWhenItsLengthHoldsItsCount) {
  CannedServer server;
  ASSERT_TRUE(server.Ready());
  CSettingsLinkClient client;
  client.LaunchService = [] {};
  ASSERT_TRUE(client.OpenSettingsPipe());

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

}  // namespace
}  // namespace corv
