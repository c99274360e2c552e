// The service's end of the settings pipe without the service: one pipe
// instance that answers every request that has a reply with the reply body
// set last, whatever the request asked for. Tests hand it replies the real
// service never sends.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "shared/core/ByteOrder.h"
#include "shared/core/SettingsLink.h"
#include "shared/win/WideText.h"

namespace corv::test {

class CannedSettingsServer {
 public:
  using Bytes = std::vector<uint8_t>;

  CannedSettingsServer() {
    pipe_ = CreateNamedPipeW(Wide(kSettingsPipeName), PIPE_ACCESS_DUPLEX,
                             PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 8192, 8192, 0, nullptr);
    thread_ = std::thread([this] { Serve(); });
  }
  // The client closes its end first: the server then stops reading.
  ~CannedSettingsServer() {
    stop_ = true;
    // A server still waiting for its client gets one that leaves at once.
    HANDLE poke = CreateFileW(Wide(kSettingsPipeName), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (poke != INVALID_HANDLE_VALUE) CloseHandle(poke);
    thread_.join();
    CloseHandle(pipe_);
  }
  CannedSettingsServer(const CannedSettingsServer&) = delete;
  CannedSettingsServer& operator=(const CannedSettingsServer&) = delete;

  bool Ready() const { return pipe_ != INVALID_HANDLE_VALUE; }
  void SetReply(Bytes body) {
    std::lock_guard<std::mutex> guard(lock_);
    reply_ = std::move(body);
  }

 private:
  // The commands the service answers with nothing.
  static bool HasReply(SettingsCommand command) {
    using C = SettingsCommand;
    switch (command) {
      case C::BeginCalibration:
      case C::SaveUserSetting:
      case C::SetTabletValue:
      case C::WriteTabletReport:
      case C::ReloadUserSetting:
      case C::ResetUserSettingCalibration:
      case C::BeginWorkAreaCapture:
      case C::SetUserSettingCalibration:
        return false;
      default:
        return !(command >= C::SetUserSettingPenInfo && command <= C::SetUserSettingSoftkeyData);
    }
  }

  void Serve() {
    if (!ConnectNamedPipe(pipe_, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return;
    uint8_t request[kSettingsMessageMax];
    while (!stop_) {
      DWORD got = 0;
      if (!ReadFile(pipe_, request, sizeof request, &got, nullptr) || got < 4) return;
      if (!HasReply(static_cast<SettingsCommand>(ReadU16LE(request + 2)))) continue;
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

}  // namespace corv::test
