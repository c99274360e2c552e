/*
 * Keeps one key category's functions as raw message bytes, a header with the elements packed
 * behind it. Header fields are changed by copying the whole header out of the byte vector and
 * back, so the count stored in those bytes governs both element access and the length of a set
 * request. The category decides the element size and the largest count. A new block has count 0;
 * AssignReply or CopyFrom brings elements in, and they can then be edited in place through the
 * element pointers.
 */
#include "settings/core/FunctionArrayBlock.h"

#include <cstring>

namespace corv {

namespace {

constexpr size_t kHeaderSize = sizeof(wire::FunctionArrayHeader);

// The bytes may start at any address, as a reply body can, so the header is copied out instead of
// being read through a cast pointer.
wire::FunctionArrayHeader ReadHeader(const uint8_t* bytes) {
  wire::FunctionArrayHeader header;
  std::memcpy(&header, bytes, sizeof header);
  return header;
}

void WriteHeader(uint8_t* bytes, const wire::FunctionArrayHeader& header) {
  std::memcpy(bytes, &header, sizeof header);
}

}  // namespace

size_t ElementSizeOf(KeyCategory category) {
  switch (category) {
    case KeyCategory::Dial:
      return sizeof(wire::DialFunctionGroup);
    case KeyCategory::Touch:
      return sizeof(wire::TouchFunction);
    case KeyCategory::PenButton:
    case KeyCategory::Hotkey:
    case KeyCategory::Softkey:
      break;
  }
  return sizeof(wire::KeyFunction);
}

uint32_t MaxElementsOf(KeyCategory category) {
  switch (category) {
    case KeyCategory::Dial:
      return kMaxDialGroups;
    case KeyCategory::Touch:
      return kMaxTouchFunctions;
    case KeyCategory::PenButton:
    case KeyCategory::Hotkey:
    case KeyCategory::Softkey:
      break;
  }
  return kMaxKeyFunctions;
}

FunctionArrayBlock::FunctionArrayBlock(KeyCategory category)
    : category_(category), bytes_(kHeaderSize + ElementSizeOf(category), 0) {}

uint64_t FunctionArrayBlock::TabletHandle() const { return ReadHeader(bytes_.data()).TabletHandle; }

void FunctionArrayBlock::SetTabletHandle(uint64_t handle) {
  wire::FunctionArrayHeader header = ReadHeader(bytes_.data());
  header.TabletHandle = handle;
  WriteHeader(bytes_.data(), header);
}

uint32_t FunctionArrayBlock::ProfileIndex() const { return ReadHeader(bytes_.data()).ProfileIndex; }

void FunctionArrayBlock::SetProfileIndex(uint32_t index) {
  wire::FunctionArrayHeader header = ReadHeader(bytes_.data());
  header.ProfileIndex = index;
  WriteHeader(bytes_.data(), header);
}

uint32_t FunctionArrayBlock::ElementCount() const { return ReadHeader(bytes_.data()).ElementCount; }

uint8_t* FunctionArrayBlock::Element(size_t index) {
  // The bound is the stated count, not the buffer size: a fresh block has room for one element,
  // yet index 0 gives null.
  if (index >= ElementCount()) return nullptr;
  return bytes_.data() + kHeaderSize + index * ElementSize();
}

const uint8_t* FunctionArrayBlock::Element(size_t index) const {
  if (index >= ElementCount()) return nullptr;
  return bytes_.data() + kHeaderSize + index * ElementSize();
}

wire::KeyFunction* FunctionArrayBlock::KeyFunctionAt(size_t index) {
  // One size test covers pen buttons, hotkeys and soft keys, which share this element type.
  if (ElementSize() != sizeof(wire::KeyFunction)) return nullptr;
  return reinterpret_cast<wire::KeyFunction*>(Element(index));
}

wire::DialFunctionGroup* FunctionArrayBlock::DialGroupAt(size_t index) {
  if (category_ != KeyCategory::Dial) return nullptr;
  return reinterpret_cast<wire::DialFunctionGroup*>(Element(index));
}

wire::TouchFunction* FunctionArrayBlock::TouchFunctionAt(size_t index) {
  if (category_ != KeyCategory::Touch) return nullptr;
  return reinterpret_cast<wire::TouchFunction*>(Element(index));
}

std::span<const uint8_t> FunctionArrayBlock::Bytes() const {
  return {bytes_.data(), kHeaderSize + ElementCount() * ElementSize()};
}

std::span<const uint8_t> FunctionArrayBlock::GetRequestBytes() const {
  // Does not depend on ElementCount: with count 0 this still spans one element, which the
  // constructor and AssignReply keep allocated.
  return {bytes_.data(), kHeaderSize + ElementSize()};
}

bool FunctionArrayBlock::AssignReply(const uint8_t* body, size_t length) {
  if (body == nullptr || length < kHeaderSize) return false;
  const uint32_t count = ReadHeader(body).ElementCount;
  // Bounding the count first keeps the product in the length test small, whatever number the body
  // states.
  if (count > MaxElementsOf(category_)) return false;
  if (length != kHeaderSize + count * ElementSize()) return false;
  // Room for one element stays, so a get request can be sent from the block.
  bytes_.assign(body, body + length);
  // After a reply with count 0 only the header is left, so one zeroed element is added; with a
  // larger count this does nothing.
  if (bytes_.size() < kHeaderSize + ElementSize()) bytes_.resize(kHeaderSize + ElementSize(), 0);
  return true;
}

bool FunctionArrayBlock::CopyFrom(const FunctionArrayBlock& source) {
  if (source.category_ != category_) return false;
  // The tablet handle and profile index are part of the bytes, so the source's values replace this
  // block's own.
  bytes_ = source.bytes_;
  return true;
}

}  // namespace corv
