// The list of a tablet's application profiles in its settings-link form: an
// AppListHeader followed by AppCount ApplicationEntry records, profile 0
// first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "shared/core/KeyFunction.h"
#include "shared/core/SettingsLink.h"

namespace corv {

class AppListBlock {
 public:
  // A zeroed block with room for one entry.
  explicit AppListBlock(uint64_t tabletHandle = 0);
  // Fills `block` with these entries; false, block unchanged, when there are
  // more than the link carries.
  static bool Build(uint64_t tabletHandle, std::span<const wire::ApplicationEntry* const> entries,
                    AppListBlock& block);

  uint64_t TabletHandle() const;
  void SetTabletHandle(uint64_t handle);
  uint32_t AppCount() const;
  // Entry i, or null past AppCount.
  const wire::ApplicationEntry* Entry(size_t index) const;

  // Header and AppCount entries: the body of the set request.
  std::span<const uint8_t> Bytes() const;

  // Takes a reply body. Refused, leaving the block as it was, when the length
  // does not match the count it states or the count is above the link's limit.
  bool AssignReply(const uint8_t* body, size_t length);

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace corv
