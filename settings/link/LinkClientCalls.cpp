/*
 * Adapts the pipe client's calls to the block types the settings application works with. A request
 * is copied from the block into a byte buffer, the client sends it and leaves the reply there, and
 * the reply goes back into the block after its stated count has been checked against the limit and
 * the buffer. One Get, Set and Reset serve the five function categories by switching on the
 * block's own category.
 */
#include "settings/link/LinkClientCalls.h"

#include <cstring>

namespace corv {

namespace {

using Block = CSettingsLinkClient::Block;

// Reads a 32-bit count through memcpy, so the offset needs no alignment. A buffer too short for it
// yields 0, and the callers' own length checks then decide.
uint32_t CountAt(const Block& bytes, size_t offset) {
  uint32_t value = 0;
  if (bytes.size() >= offset + sizeof value) std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The client leaves a reply in a buffer that may be longer than the reply
// (what the request held stays behind it), so the block takes the length the
// reply's own count gives, when the buffer holds that much.
bool TakeFunctionReply(FunctionArrayBlock& block, const Block& bytes) {
  const size_t header = sizeof(wire::FunctionArrayHeader);
  if (bytes.size() < header) return false;
  const uint64_t count = CountAt(bytes, offsetof(wire::FunctionArrayHeader, ElementCount));
  // The element limit is tested before the multiplication, which keeps the computed length
  // bounded.
  if (count > MaxElementsOf(block.Category())) return false;
  const size_t length = header + static_cast<size_t>(count) * block.ElementSize();
  if (length > bytes.size()) return false;
  return block.AssignReply(bytes.data(), length);
}

}  // namespace

// The result tells whether the link is still open, not whether a handle was found: a refused
// request on a live link gives true with handle 0.
bool LinkClientCalls::SendGetTabletHandle(uint64_t index, uint64_t& handle) {
  handle = client_.SendGetTabletHandle(index);
  return client_.IsOpen();
}

bool LinkClientCalls::SendGetUserSettingAppList(AppListBlock& block) {
  // The exchange runs on a separate buffer, so a failed send or an impossible count leaves the
  // caller's block as it was.
  Block bytes = CSettingsLinkClient::NewAppListBlock(block.TabletHandle());
  if (!client_.SendGetUserSettingAppList(bytes)) return false;
  const uint64_t count = CountAt(bytes, offsetof(wire::AppListHeader, AppCount));
  if (count > kMaxAppProfiles) return false;
  const size_t length = sizeof(wire::AppListHeader) + static_cast<size_t>(count) * sizeof(wire::ApplicationEntry);
  if (length > bytes.size()) return false;
  return block.AssignReply(bytes.data(), length);
}

bool LinkClientCalls::SendSetUserSettingAppList(const AppListBlock& block) {
  const Block bytes(block.Bytes().begin(), block.Bytes().end());
  return client_.SendSetUserSettingAppList(bytes);
}

bool LinkClientCalls::Get(FunctionArrayBlock& block) {
  Block bytes(block.GetRequestBytes().begin(), block.GetRequestBytes().end());
  // Stays false for a category outside the five cases, so nothing is sent and the reply is not
  // examined.
  bool sent = false;
  switch (block.Category()) {
    case KeyCategory::PenButton: sent = client_.SendGetUserSettingPenButtonData(bytes); break;
    case KeyCategory::Hotkey: sent = client_.SendGetUserSettingHotkeyData(bytes); break;
    case KeyCategory::Softkey: sent = client_.SendGetUserSettingSoftkeyData(bytes); break;
    case KeyCategory::Dial: sent = client_.SendGetUserSettingDialData(bytes); break;
    case KeyCategory::Touch: sent = client_.SendGetUserSettingTouchData(bytes); break;
  }
  return sent && TakeFunctionReply(block, bytes);
}

bool LinkClientCalls::Set(const FunctionArrayBlock& block) {
  const Block bytes(block.Bytes().begin(), block.Bytes().end());
  switch (block.Category()) {
    case KeyCategory::PenButton: return client_.SendSetUserSettingPenButtonData(bytes);
    case KeyCategory::Hotkey: return client_.SendSetUserSettingHotkeyData(bytes);
    case KeyCategory::Softkey: return client_.SendSetUserSettingSoftkeyData(bytes);
    case KeyCategory::Dial: return client_.SendSetUserSettingDialData(bytes);
    case KeyCategory::Touch: return client_.SendSetUserSettingTouchData(bytes);
  }
  // Reached when the category value matches no case; nothing has been sent then.
  return false;
}

bool LinkClientCalls::Reset(FunctionArrayBlock& block, int32_t resetItem) {
  // Unlike Get, this starts from the block's full bytes; the reply then arrives in the same buffer
  // and is measured by its own count.
  Block bytes(block.Bytes().begin(), block.Bytes().end());
  bool sent = false;
  switch (block.Category()) {
    case KeyCategory::PenButton: sent = client_.SendResetUserSettingPenButtonData(bytes, resetItem); break;
    case KeyCategory::Hotkey: sent = client_.SendResetUserSettingHotkeyData(bytes, resetItem); break;
    case KeyCategory::Softkey: sent = client_.SendResetUserSettingSoftkeyData(bytes, resetItem); break;
    case KeyCategory::Dial: sent = client_.SendResetUserSettingDialData(bytes, resetItem); break;
    case KeyCategory::Touch: sent = client_.SendResetUserSettingTouchData(bytes, resetItem); break;
  }
  return sent && TakeFunctionReply(block, bytes);
}

bool LinkClientCalls::SendGetFineModeRect(wire::FineModeRects& rects) {
  // A reply shorter than the two rectangles leaves zeros, which the overlay
  // refuses as an empty monitor.
  wire::FineModeRects reply{};
  // The caller's rectangles are assigned after success, so a failed call leaves them unchanged.
  if (!client_.SendGetFineModeRect(reply)) return false;
  rects = reply;
  return true;
}

}  // namespace corv
