/*
 * Talks to the driver service over a named pipe, one request at a time. The public calls build a
 * body and pass it to Call, which puts a header with length and command in front; Exchange sends
 * the message, reads the kind of reply the command has, and reopens the pipe once if the link
 * broke. Replies are checked for length before they reach a caller's record or block. The pipe
 * handle and the note that the service was already launched are the state that the calls share.
 */
#include "settings/link/SettingsLinkClient.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "shared/core/ByteOrder.h"
#include "shared/core/ServiceMessages.h"
#include "shared/win/ProgramFolder.h"
#include "shared/win/WideText.h"

namespace corv {
namespace {

// These sizes are the fixed parts of the wire layouts; the length checks below add the variable
// part to them.
constexpr size_t kHeaderSize = sizeof(wire::SettingsMessageHeader);
constexpr size_t kFunctionHeaderSize = sizeof(wire::FunctionArrayHeader);
constexpr size_t kAppListHeaderSize = sizeof(wire::AppListHeader);

const wchar_t* PipeName() { return Wide(kSettingsPipeName); }

bool ServiceWindowExists() {
  return FindWindowW(Wide(kServiceWindowClass), L"") != nullptr;
}

// A block reply is taken when its own length holds the header and the
// elements its count states; bytes past them are not part of the block.
bool TakeFunctionReply(FunctionArrayBlock& block, const std::vector<uint8_t>& body) {
  if (body.size() < kFunctionHeaderSize) return false;
  const uint32_t count = ReadU32LE(body.data() + offsetof(wire::FunctionArrayHeader, ElementCount));
  // The count comes from the reply, so it is held to the category's maximum before it is
  // multiplied into a length.
  if (count > MaxElementsOf(block.Category())) return false;
  const size_t length = kFunctionHeaderSize + size_t{count} * block.ElementSize();
  return length <= body.size() && block.AssignReply(body.data(), length);
}

// Same rule as for function blocks: the block takes the header plus the stated number of entries,
// and a count above the limit or beyond the received bytes is refused before the block is touched.
bool TakeAppListReply(AppListBlock& block, const std::vector<uint8_t>& body) {
  if (body.size() < kAppListHeaderSize) return false;
  const uint32_t count = ReadU32LE(body.data() + offsetof(wire::AppListHeader, AppCount));
  if (count > kMaxAppProfiles) return false;
  const size_t length = kAppListHeaderSize + size_t{count} * sizeof(wire::ApplicationEntry);
  return length <= body.size() && block.AssignReply(body.data(), length);
}

}  // namespace

// Starts the service from the program folder through the shell. Without a known folder nothing is
// launched, and no result is reported, so Open finds out by trying the pipe again.
void LaunchDriverService() {
  const std::wstring folder = ProgramFolder();
  if (folder.empty()) return;
  const std::wstring path = folder + L"\\Corvenna.exe";
  ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

CSettingsLinkClient::CSettingsLinkClient() = default;

CSettingsLinkClient::~CSettingsLinkClient() { Close(); }

void CSettingsLinkClient::Close() {
  // The handle is reset after closing, so a second Close, such as the destructor's after a failed
  // exchange, does nothing.
  if (m_Pipe != INVALID_HANDLE_VALUE) CloseHandle(m_Pipe);
  m_Pipe = INVALID_HANDLE_VALUE;
}

bool CSettingsLinkClient::OpenSettingsPipe() { return Open(true); }

// Connects to the service's pipe, dropping any earlier connection first. It launches the service
// at most once per client, and then only if mayLaunch is set and the service's window was absent
// when the call began.
bool CSettingsLinkClient::Open(bool mayLaunch) {
  Close();
  // Sampled before the loop: if the service was already there at the start, a pipe that never
  // becomes available ends in failure instead of a second launch.
  const bool windowSeen = ServiceWindowExists();
  const DWORD start = GetTickCount();
  for (;;) {
    // Waits up to a second for a free instance, but returns at once when no such pipe exists.
    // Success reserves nothing, so the open that follows can still lose the instance to another
    // client.
    if (WaitNamedPipeW(PipeName(), 1000)) {
      // The handle is synchronous, so the reads and writes in this file block until they finish.
      HANDLE pipe = CreateFileW(PipeName(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      if (pipe != INVALID_HANDLE_VALUE) {
        m_Pipe = pipe;
        return true;
      }
      DWORD error = GetLastError();
      if (error == ERROR_PIPE_BUSY) continue;  // another client took the instance first
      std::printf("Could not open pipe. Code:%d\n", static_cast<int>(error));
      return false;
    }
    // The service's window exists but its pipe not yet (it is starting), or
    // the one instance is busy: keep trying for a bounded time.
    if (ServiceWindowExists() && GetTickCount() - start < StartupWaitMs) {
      // The pause is needed because the wait above returns immediately while the pipe does not
      // exist, and the loop would otherwise spin.
      Sleep(100);
      continue;
    }
    if (windowSeen || m_ServiceStarted || !mayLaunch) return false;
    if (LaunchService) LaunchService();
    // Set even when no launcher is installed, so the next pass without a pipe or window ends the
    // loop. The flag outlasts this call, and later opens will not launch again.
    m_ServiceStarted = true;
    // Gives the new process time to create its window and pipe; if neither is there afterwards,
    // the next pass gives up.
    Sleep(LaunchWaitMs);
  }
}

bool CSettingsLinkClient::WriteAll(const uint8_t* bytes, size_t length) {
  DWORD written = 0;
  // A partial write counts as failure, since the service would be left with an incomplete message.
  return WriteFile(m_Pipe, bytes, static_cast<DWORD>(length), &written, nullptr) && written == length;
}

// The pipe is read in byte mode: a reply is consumed exactly, whatever its
// message boundaries.
bool CSettingsLinkClient::ReadExactly(uint8_t* bytes, size_t length) {
  size_t done = 0;
  while (done < length) {
    DWORD got = 0;
    BOOL ok = ReadFile(m_Pipe, bytes + done, static_cast<DWORD>(length - done), &got, nullptr);
    // ERROR_MORE_DATA means that a message was longer than the space asked for, and the bytes
    // delivered still count. A read of zero bytes must fail, or the loop would never advance.
    if ((!ok && GetLastError() != ERROR_MORE_DATA) || got == 0) return false;
    // A 12-byte reply arriving as 4 and then 8 bytes is joined by advancing the offset from 0 to 4
    // to 12.
    done += got;
  }
  return true;
}

// Runs one request and its reply on the current pipe. Broken means that the pipe can no longer be
// used in step and a retry makes sense; Refused means that a complete reply came for a different
// command, so the connection is kept.
CSettingsLinkClient::Outcome CSettingsLinkClient::ExchangeOnce(const std::vector<uint8_t>& message,
                                                               ReplyKind kind,
                                                               std::vector<uint8_t>& replyBody) {
  if (!IsOpen() || !WriteAll(message.data(), message.size())) return Outcome::Broken;
  // Such commands have no reply, so success is known only as far as the write.
  if (kind == ReplyKind::None) return Outcome::Done;
  if (kind == ReplyKind::Bare) {
    // A bare reply is four bytes with no header, so there is no command to compare.
    replyBody.resize(sizeof(uint32_t));
    return ReadExactly(replyBody.data(), replyBody.size()) ? Outcome::Done : Outcome::Broken;
  }
  uint8_t headerBytes[kHeaderSize];
  if (!ReadExactly(headerBytes, sizeof(headerBytes))) return Outcome::Broken;
  wire::SettingsMessageHeader header;
  std::memcpy(&header, headerBytes, sizeof(header));
  // Without a usable length the link is out of step: start afresh.
  if (header.Length < kHeaderSize) return Outcome::Broken;
  // Length includes the header, and the check above keeps this subtraction from wrapping. A reply
  // of exactly the header size gives an empty body, which ReadExactly accepts without reading.
  replyBody.resize(header.Length - kHeaderSize);
  if (!ReadExactly(replyBody.data(), replyBody.size())) return Outcome::Broken;
  wire::SettingsMessageHeader sent;
  // The sent command is taken back out of the message itself, so callers need not pass it
  // separately.
  std::memcpy(&sent, message.data(), sizeof(sent));
  // A reply to another command was consumed whole; the link stays in step.
  return header.Command == sent.Command ? Outcome::Done : Outcome::Refused;
}

// Sends a message with at most one reconnection. A Refused outcome returns false without a retry,
// because the link itself still works.
bool CSettingsLinkClient::Exchange(const std::vector<uint8_t>& message, ReplyKind kind,
                                   std::vector<uint8_t>& replyBody) {
  Outcome outcome = ExchangeOnce(message, kind, replyBody);
  if (outcome != Outcome::Broken) return outcome == Outcome::Done;
  // The pipe broke (the service restarted, or closed the connection): open it
  // again and send the request once more.
  Close();
  // Reconnecting never launches the service. The same path serves a first call made before any
  // open: the closed pipe counts as broken, and a running service is then connected here.
  if (!Open(false)) return false;
  outcome = ExchangeOnce(message, kind, replyBody);
  // After a second break the pipe is closed, so IsOpen shows the loss and the next call begins
  // with a new connection.
  if (outcome == Outcome::Broken) Close();
  return outcome == Outcome::Done;
}

// Builds the framed message and hands it to Exchange. An oversized body is refused before the pipe
// is touched, so the connection survives it.
bool CSettingsLinkClient::Call(SettingsCommand command, const void* body, size_t bodyLength, ReplyKind kind,
                               std::vector<uint8_t>& replyBody) {
  // The service reads at most one message of this size; a longer one would
  // end the connection.
  if (kHeaderSize + bodyLength > kSettingsMessageMax) return false;
  std::vector<uint8_t> message(kHeaderSize + bodyLength);
  // The length field covers header and body together, the same convention that ExchangeOnce
  // applies to replies.
  wire::SettingsMessageHeader header{static_cast<uint16_t>(message.size()), static_cast<uint16_t>(command)};
  std::memcpy(message.data(), &header, sizeof(header));
  // Commands without a body pass a null pointer and length 0, so the copy is skipped for them.
  if (bodyLength) std::memcpy(message.data() + kHeaderSize, body, bodyLength);
  return Exchange(message, kind, replyBody);
}

// Shared path for commands answered by one fixed-size record. The body may point into the record
// itself: Call copies it into the message first, and the record is written only after a full reply
// has arrived.
template <typename Record>
bool CSettingsLinkClient::GetRecord(SettingsCommand command, const void* body, size_t bodyLength,
                                    Record& record) {
  std::vector<uint8_t> reply;
  if (!Call(command, body, bodyLength, ReplyKind::Framed, reply)) return false;
  // A shorter reply would leave fields of the record as they were, to be
  // shown and later sent back as if read: refuse it whole. Bytes past the
  // record are not part of it.
  if (reply.size() < sizeof(Record)) return false;
  std::memcpy(&record, reply.data(), sizeof(Record));
  return true;
}

// Sends a body that starts with the tablet handle, followed by as many zero bytes as the command's
// layout needs, and expects no reply.
bool CSettingsLinkClient::SendHandleOnly(SettingsCommand command, uint64_t handle, size_t zeroBytesAfter) {
  std::vector<uint8_t> body(sizeof(handle) + zeroBytesAfter, 0);
  std::memcpy(body.data(), &handle, sizeof(handle));
  std::vector<uint8_t> none;
  return Call(command, body.data(), body.size(), ReplyKind::None, none);
}

uint32_t CSettingsLinkClient::SendGetTabletCount() {
  std::vector<uint8_t> reply;
  // A failed call returns 0, the same as a service without tablets. On success the bare reply
  // holds exactly the four bytes read below.
  if (!Call(SettingsCommand::GetTabletCount, nullptr, 0, ReplyKind::Bare, reply)) return 0;
  return ReadU32LE(reply.data());
}

bool CSettingsLinkClient::SendGetTabletHandle(uint64_t tabletIndex, uint64_t& handle) {
  // A local receives the reply, so the caller's handle is assigned only on success.
  uint64_t reply = 0;
  if (!GetRecord(SettingsCommand::GetTabletHandle, &tabletIndex, sizeof(tabletIndex), reply)) return false;
  handle = reply;
  return true;
}

// Folds failure into handle 0; a caller that must tell the two apart uses the overload with the
// output parameter.
uint64_t CSettingsLinkClient::SendGetTabletHandle(uint64_t tabletIndex) {
  uint64_t handle = 0;
  return SendGetTabletHandle(tabletIndex, handle) ? handle : 0;
}

bool CSettingsLinkClient::SendGetTabletInfo(wire::TabletInfo& record) {
  // Only the record's first eight bytes are sent, so they must be filled before the call; the
  // reply then replaces the whole record. The other getters that pass sizeof(uint64_t) work the
  // same way.
  return GetRecord(SettingsCommand::GetTabletInfo, &record, sizeof(uint64_t), record);
}

bool CSettingsLinkClient::SendGetTabletCoreInfo(wire::TabletCoreInfo& record) {
  return GetRecord(SettingsCommand::GetTabletCoreInfo, &record, sizeof(uint64_t), record);
}

bool CSettingsLinkClient::SendGetUserSettingPenInfo(wire::PenInfoRecord& record) {
  return GetRecord(SettingsCommand::GetUserSettingPenInfo, &record, sizeof(uint64_t), record);
}

bool CSettingsLinkClient::SendSetUserSettingPenInfo(const wire::PenInfoRecord& record) {
  std::vector<uint8_t> none;
  // Set commands send the whole record and read nothing back, so true means written to the pipe,
  // not applied by the service.
  return Call(SettingsCommand::SetUserSettingPenInfo, &record, sizeof(record), ReplyKind::None, none);
}

bool CSettingsLinkClient::SendResetUserSettingPenInfo(wire::PenInfoRecord& record) {
  // A reset sends the whole record and expects one of the same type, which overwrites the caller's
  // copy on success and leaves it alone on failure.
  return GetRecord(SettingsCommand::ResetUserSettingPenInfo, &record, sizeof(record), record);
}

bool CSettingsLinkClient::SendGetUserSettingWorkAreaInfo(wire::WorkAreaRecord& record) {
  return GetRecord(SettingsCommand::GetUserSettingWorkAreaInfo, &record, sizeof(uint64_t), record);
}

bool CSettingsLinkClient::SendSetUserSettingWorkAreaInfo(const wire::WorkAreaRecord& record) {
  std::vector<uint8_t> none;
  return Call(SettingsCommand::SetUserSettingWorkAreaInfo, &record, sizeof(record), ReplyKind::None, none);
}

bool CSettingsLinkClient::SendResetUserSettingWorkAreaInfo(wire::WorkAreaRecord& record) {
  return GetRecord(SettingsCommand::ResetUserSettingWorkAreaInfo, &record, sizeof(record), record);
}

bool CSettingsLinkClient::SendGetUserSettingScreenMapInfo(wire::ScreenMapRecord& record) {
  return GetRecord(SettingsCommand::GetUserSettingScreenMapInfo, &record, sizeof(uint64_t), record);
}

bool CSettingsLinkClient::SendSetUserSettingScreenMapInfo(const wire::ScreenMapRecord& record) {
  std::vector<uint8_t> none;
  return Call(SettingsCommand::SetUserSettingScreenMapInfo, &record, sizeof(record), ReplyKind::None, none);
}

bool CSettingsLinkClient::SendResetUserSettingScreenMapInfo(wire::ScreenMapRecord& record) {
  return GetRecord(SettingsCommand::ResetUserSettingScreenMapInfo, &record, sizeof(record), record);
}

// This reset expects no reply, which is why the record can be const; waiting for one here would
// block the link.
bool CSettingsLinkClient::SendResetUserSettingCalibration(const wire::CalibrationRecord& record) {
  std::vector<uint8_t> none;
  return Call(SettingsCommand::ResetUserSettingCalibration, &record, sizeof(record), ReplyKind::None, none);
}

bool CSettingsLinkClient::SendSetUserSettingCalibration(const wire::CalibrationRecord& record) {
  std::vector<uint8_t> none;
  return Call(SettingsCommand::SetUserSettingCalibration, &record, sizeof(record), ReplyKind::None, none);
}

bool CSettingsLinkClient::SendGetUserSettingAppList(AppListBlock& block) {
  const uint64_t handle = block.TabletHandle();
  std::vector<uint8_t> reply;
  // The reply is examined only after a successful exchange, and the block changes only through
  // AssignReply.
  return Call(SettingsCommand::GetUserSettingAppList, &handle, sizeof(handle), ReplyKind::Framed, reply) &&
         TakeAppListReply(block, reply);
}

bool CSettingsLinkClient::SendSetUserSettingAppList(const AppListBlock& block) {
  const std::span<const uint8_t> body = block.Bytes();
  std::vector<uint8_t> none;
  return Call(SettingsCommand::SetUserSettingAppList, body.data(), body.size(), ReplyKind::None, none);
}

bool CSettingsLinkClient::GetFunctionBlock(SettingsCommand command, KeyCategory category,
                                           FunctionArrayBlock& block) {
  // A block of another category is refused before anything is sent, since its element size and
  // limit would not fit the command's reply.
  if (block.Category() != category) return false;
  // The request is the header and one (ignored) element.
  const std::span<const uint8_t> request = block.GetRequestBytes();
  std::vector<uint8_t> reply;
  return Call(command, request.data(), request.size(), ReplyKind::Framed, reply) && TakeFunctionReply(block, reply);
}

// Sends the block's bytes as they stand, after the same category check as the getter, and reads no
// reply.
bool CSettingsLinkClient::SetFunctionBlock(SettingsCommand command, KeyCategory category,
                                           const FunctionArrayBlock& block) {
  if (block.Category() != category) return false;
  const std::span<const uint8_t> body = block.Bytes();
  std::vector<uint8_t> none;
  return Call(command, body.data(), body.size(), ReplyKind::None, none);
}

bool CSettingsLinkClient::ResetFunctionBlock(SettingsCommand command, KeyCategory category,
                                             FunctionArrayBlock& block, int32_t resetItem) {
  if (block.Category() != category) return false;
  // The request names the tablet, profile and item without the block's elements; the elements that
  // come back replace those in the block.
  wire::ResetFunctionRequest request{block.TabletHandle(), block.ProfileIndex(), resetItem};
  std::vector<uint8_t> reply;
  return Call(command, &request, sizeof(request), ReplyKind::Framed, reply) && TakeFunctionReply(block, reply);
}

// This and the following wrappers pair each command with the category it must carry. A new
// category needs its own three wrappers with matching pairs, because the helpers compare the block
// with the category given here.
bool CSettingsLinkClient::SendGetUserSettingPenButtonData(FunctionArrayBlock& block) {
  return GetFunctionBlock(SettingsCommand::GetUserSettingPenButtonData, KeyCategory::PenButton, block);
}
bool CSettingsLinkClient::SendSetUserSettingPenButtonData(const FunctionArrayBlock& block) {
  return SetFunctionBlock(SettingsCommand::SetUserSettingPenButtonData, KeyCategory::PenButton, block);
}
bool CSettingsLinkClient::SendResetUserSettingPenButtonData(FunctionArrayBlock& block, int32_t resetItem) {
  return ResetFunctionBlock(SettingsCommand::ResetUserSettingPenButtonData, KeyCategory::PenButton, block, resetItem);
}
bool CSettingsLinkClient::SendGetUserSettingHotkeyData(FunctionArrayBlock& block) {
  return GetFunctionBlock(SettingsCommand::GetUserSettingHotkeyData, KeyCategory::Hotkey, block);
}
bool CSettingsLinkClient::SendSetUserSettingHotkeyData(const FunctionArrayBlock& block) {
  return SetFunctionBlock(SettingsCommand::SetUserSettingHotkeyData, KeyCategory::Hotkey, block);
}
bool CSettingsLinkClient::SendResetUserSettingHotkeyData(FunctionArrayBlock& block, int32_t resetItem) {
  return ResetFunctionBlock(SettingsCommand::ResetUserSettingHotkeyData, KeyCategory::Hotkey, block, resetItem);
}
bool CSettingsLinkClient::SendGetUserSettingSoftkeyData(FunctionArrayBlock& block) {
  return GetFunctionBlock(SettingsCommand::GetUserSettingSoftkeyData, KeyCategory::Softkey, block);
}
bool CSettingsLinkClient::SendSetUserSettingSoftkeyData(const FunctionArrayBlock& block) {
  return SetFunctionBlock(SettingsCommand::SetUserSettingSoftkeyData, KeyCategory::Softkey, block);
}
bool CSettingsLinkClient::SendResetUserSettingSoftkeyData(FunctionArrayBlock& block, int32_t resetItem) {
  return ResetFunctionBlock(SettingsCommand::ResetUserSettingSoftkeyData, KeyCategory::Softkey, block, resetItem);
}
bool CSettingsLinkClient::SendGetUserSettingDialData(FunctionArrayBlock& block) {
  return GetFunctionBlock(SettingsCommand::GetUserSettingDialData, KeyCategory::Dial, block);
}
bool CSettingsLinkClient::SendSetUserSettingDialData(const FunctionArrayBlock& block) {
  return SetFunctionBlock(SettingsCommand::SetUserSettingDialData, KeyCategory::Dial, block);
}
bool CSettingsLinkClient::SendResetUserSettingDialData(FunctionArrayBlock& block, int32_t resetItem) {
  return ResetFunctionBlock(SettingsCommand::ResetUserSettingDialData, KeyCategory::Dial, block, resetItem);
}
bool CSettingsLinkClient::SendGetUserSettingTouchData(FunctionArrayBlock& block) {
  return GetFunctionBlock(SettingsCommand::GetUserSettingTouchData, KeyCategory::Touch, block);
}
bool CSettingsLinkClient::SendSetUserSettingTouchData(const FunctionArrayBlock& block) {
  return SetFunctionBlock(SettingsCommand::SetUserSettingTouchData, KeyCategory::Touch, block);
}
bool CSettingsLinkClient::SendResetUserSettingTouchData(FunctionArrayBlock& block, int32_t resetItem) {
  return ResetFunctionBlock(SettingsCommand::ResetUserSettingTouchData, KeyCategory::Touch, block, resetItem);
}

bool CSettingsLinkClient::SendGetCapturedWorkArea(wire::CapturedAreaRecord& record) {
  // Unlike the getters that send eight bytes, this sends the full record, so all its fields should
  // hold defined values before the call.
  return GetRecord(SettingsCommand::GetCapturedWorkArea, &record, sizeof(record), record);
}

bool CSettingsLinkClient::SendBeginWorkAreaCapture(uint64_t handle) {
  // The two points after the handle are sent as zeros, making the body 8 bytes plus two
  // TabletPoint sizes.
  return SendHandleOnly(SettingsCommand::BeginWorkAreaCapture, handle, 2 * sizeof(wire::TabletPoint));
}

bool CSettingsLinkClient::SendBeginCalibration(uint64_t handle) {
  return SendHandleOnly(SettingsCommand::BeginCalibration, handle);
}

bool CSettingsLinkClient::SendSaveUserSetting(uint64_t handle) {
  return SendHandleOnly(SettingsCommand::SaveUserSetting, handle);
}

bool CSettingsLinkClient::SendReloadUserSetting(uint64_t handle) {
  return SendHandleOnly(SettingsCommand::ReloadUserSetting, handle);
}

bool CSettingsLinkClient::SendGetFineModeRect(wire::FineModeRects& rects) {
  // No request body is needed; the record is purely output and stays unchanged unless a full reply
  // arrives.
  return GetRecord(SettingsCommand::GetFineModeRect, nullptr, 0, rects);
}

bool CSettingsLinkClient::SendGetMonitorRects(std::vector<wire::WireRect>& rects) {
  std::vector<uint8_t> reply;
  if (!Call(SettingsCommand::GetMonitorRects, nullptr, 0, ReplyKind::Framed, reply)) return false;
  // The count and the rectangles it states must all be in the reply.
  if (reply.size() < sizeof(uint32_t)) return false;
  const uint32_t count = ReadU32LE(reply.data());
  // Dividing the available bytes avoids the overflow that multiplying a huge count could cause. If
  // a rectangle took 16 bytes, a 36-byte reply would have 32 after the count, so 2 would pass and
  // 3 would be refused.
  if (count > (reply.size() - sizeof(uint32_t)) / sizeof(wire::WireRect)) return false;
  rects.resize(count);
  // Skipped for an empty list, where the vector may have no storage to copy into; the caller then
  // gets an empty vector and true.
  if (count) std::memcpy(rects.data(), reply.data() + 4, count * sizeof(wire::WireRect));
  return true;
}

bool CSettingsLinkClient::SendSetTabletValue(uint64_t handle, uint32_t value) {
  wire::SetTabletValueBlock block{handle, value};
  std::vector<uint8_t> none;
  return Call(SettingsCommand::SetTabletValue, &block, sizeof(block), ReplyKind::None, none);
}

// Sends a raw report for the service to write to the tablet, refusing one longer than the block's
// limit before anything is copied.
bool CSettingsLinkClient::SendWriteTabletReport(uint64_t handle, const uint8_t* report, size_t length) {
  if (length > kMaxWriteReportBytes) return false;
  // Zero-initialised because the whole fixed-size block is sent: bytes past the report go out as
  // zeros, and ReportLength tells how many count.
  wire::WriteTabletReportBlock block{};
  block.TabletHandle = handle;
  // With length 0 the pointer is not read, so it may be null.
  if (length) std::memcpy(block.Report, report, length);
  block.ReportLength = static_cast<uint8_t>(length);
  std::vector<uint8_t> none;
  return Call(SettingsCommand::WriteTabletReport, &block, sizeof(block), ReplyKind::None, none);
}

}  // namespace corv
