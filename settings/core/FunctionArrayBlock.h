// One key category of one application profile in its settings-link form: a
// FunctionArrayHeader followed by ElementCount elements of the category's
// kind. The block always keeps room for its header and one element, which is
// what a get request sends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "shared/core/KeyFunction.h"
#include "shared/core/SettingsLink.h"

namespace corv {

// Size of one element and the most elements one message carries.
size_t ElementSizeOf(KeyCategory category);
uint32_t MaxElementsOf(KeyCategory category);

class FunctionArrayBlock {
 public:
  // A zeroed block: count 0, room for one element.
  explicit FunctionArrayBlock(KeyCategory category);

  KeyCategory Category() const { return category_; }
  size_t ElementSize() const { return ElementSizeOf(category_); }

  uint64_t TabletHandle() const;
  void SetTabletHandle(uint64_t handle);
  uint32_t ProfileIndex() const;
  void SetProfileIndex(uint32_t index);
  uint32_t ElementCount() const;

  // Element i, or null past ElementCount.
  uint8_t* Element(size_t index);
  const uint8_t* Element(size_t index) const;
  wire::KeyFunction* KeyFunctionAt(size_t index);           // pen buttons, express keys, soft keys
  wire::DialFunctionGroup* DialGroupAt(size_t index);        // dials
  wire::TouchFunction* TouchFunctionAt(size_t index);        // touch keys

  // Header and ElementCount elements: the body of a set request.
  std::span<const uint8_t> Bytes() const;
  // Header and one element: the body of a get request.
  std::span<const uint8_t> GetRequestBytes() const;

  // Takes a reply body (header and elements). Refused, leaving the block as
  // it was, when the length does not match the count the body states or the
  // count is more than one message can carry.
  bool AssignReply(const uint8_t* body, size_t length);
  // A copy of another block of the same category, byte for byte.
  bool CopyFrom(const FunctionArrayBlock& source);

 private:
  KeyCategory category_;
  std::vector<uint8_t> bytes_;
};

}  // namespace corv
