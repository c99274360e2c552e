// Key-category blocks and application lists built for the client's calls.
#pragma once

#include <cstring>
#include <vector>

#include "settings/core/AppListBlock.h"
#include "settings/core/FunctionArrayBlock.h"

namespace corv::test {

// Lays out a header followed directly by the packed elements, then has the block take these bytes
// as a reply. Element must be trivially copyable and exactly ElementSizeOf(category) bytes long,
// since that size governs the copy. The default uint8_t serves calls without elements, which yield
// a header with count 0.
template <typename Element = uint8_t>
FunctionArrayBlock MakeFunctionBlock(KeyCategory category, uint64_t handle, uint32_t profile,
                                     const std::vector<Element>& elements = {}) {
  const uint32_t count = static_cast<uint32_t>(elements.size());
  std::vector<uint8_t> bytes(sizeof(wire::FunctionArrayHeader) + count * ElementSizeOf(category));
  const wire::FunctionArrayHeader header{handle, profile, count};
  std::memcpy(bytes.data(), &header, sizeof header);
  if (count) std::memcpy(bytes.data() + sizeof header, elements.data(), count * ElementSizeOf(category));
  FunctionArrayBlock block(category);
  block.AssignReply(bytes.data(), bytes.size());
  return block;
}

inline AppListBlock MakeAppList(uint64_t handle, const std::vector<wire::ApplicationEntry>& entries) {
  std::vector<const wire::ApplicationEntry*> pointers;
  // Bound by reference, so the pointers lead to the caller's entries and not to a loop copy that
  // is gone after each pass.
  for (const wire::ApplicationEntry& entry : entries) pointers.push_back(&entry);
  AppListBlock block(handle);
  AppListBlock::Build(handle, pointers, block);
  return block;
}

}  // namespace corv::test
