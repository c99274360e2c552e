/*
 * Keeps header and entries in one contiguous byte buffer laid out as the link carries them, so a
 * request body is just a span over it. The count exists only in the header bytes, and Entry and
 * Bytes rely on it; Build and AssignReply therefore check their input first and replace the buffer
 * last.
 */
#include "settings/core/AppListBlock.h"

#include <cstring>

namespace corv {

namespace {

constexpr size_t kHeaderSize = sizeof(wire::AppListHeader);
constexpr size_t kEntrySize = sizeof(wire::ApplicationEntry);

// Copies the header out, since a reply body comes as plain bytes with no promised alignment.
wire::AppListHeader ReadHeader(const uint8_t* bytes) {
  wire::AppListHeader header;
  std::memcpy(&header, bytes, sizeof header);
  return header;
}

}  // namespace

AppListBlock::AppListBlock(uint64_t tabletHandle) : bytes_(kHeaderSize + kEntrySize, 0) {
  SetTabletHandle(tabletHandle);
}

bool AppListBlock::Build(uint64_t tabletHandle,
                         std::span<const wire::ApplicationEntry* const> entries,
                         AppListBlock& block) {
  if (entries.size() > kMaxAppProfiles) return false;
  // Zero entries still reserve one zeroed record, while the header's count stays 0.
  std::vector<uint8_t> bytes(kHeaderSize + (entries.empty() ? 1 : entries.size()) * kEntrySize, 0);
  wire::AppListHeader header{tabletHandle, static_cast<uint32_t>(entries.size())};
  std::memcpy(bytes.data(), &header, sizeof header);
  for (size_t i = 0; i < entries.size(); ++i) {
    std::memcpy(bytes.data() + kHeaderSize + i * kEntrySize, entries[i], kEntrySize);
  }
  block.bytes_ = std::move(bytes);
  return true;
}

uint64_t AppListBlock::TabletHandle() const { return ReadHeader(bytes_.data()).TabletHandle; }

void AppListBlock::SetTabletHandle(uint64_t handle) {
  wire::AppListHeader header = ReadHeader(bytes_.data());
  header.TabletHandle = handle;
  std::memcpy(bytes_.data(), &header, sizeof header);
}

uint32_t AppListBlock::AppCount() const { return ReadHeader(bytes_.data()).AppCount; }

const wire::ApplicationEntry* AppListBlock::Entry(size_t index) const {
  if (index >= AppCount()) return nullptr;
  return reinterpret_cast<const wire::ApplicationEntry*>(bytes_.data() + kHeaderSize +
                                                         index * kEntrySize);
}

// The length follows the count, not the buffer: at count 0 only the header is sent, without the
// spare record.
std::span<const uint8_t> AppListBlock::Bytes() const {
  return {bytes_.data(), kHeaderSize + AppCount() * kEntrySize};
}

bool AppListBlock::AssignReply(const uint8_t* body, size_t length) {
  if (body == nullptr || length < kHeaderSize) return false;
  const uint32_t count = ReadHeader(body).AppCount;
  // Limiting the count first keeps the size product below small.
  if (count > kMaxAppProfiles) return false;
  if (length != kHeaderSize + count * kEntrySize) return false;
  bytes_.assign(body, body + length);
  // A reply with no entries is a bare header, so the spare record is added back.
  if (bytes_.size() < kHeaderSize + kEntrySize) bytes_.resize(kHeaderSize + kEntrySize, 0);
  return true;
}

}  // namespace corv
