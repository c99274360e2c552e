// The connected tablets' mirrors in order of arrival, and the one the pages
// show. Owns the mirrors; a removed mirror is handed back to the caller, who
// frees it once nothing refers to it any more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "settings/core/DeviceMirror.h"

namespace corv {

class DeviceList {
 public:
  // Whether a mirror for this handle may be built: never for handle 0 or a
  // handle already listed.
  bool CanAdd(uint64_t tabletHandle) const;
  // Appends the mirror; when none is current it becomes current if it is
  // the first. False (mirror dropped) when CanAdd refuses its handle.
  bool Add(std::unique_ptr<DeviceMirror> mirror);
  // Takes the mirror of that handle out of the list; null when none. When it
  // was current, the first remaining mirror (or none) becomes current.
  std::unique_ptr<DeviceMirror> Remove(uint64_t tabletHandle);
  // Makes the mirror at `index` current; false (unchanged) past the end.
  bool Select(size_t index);
  // Takes every mirror out; none is current afterwards.
  std::vector<std::unique_ptr<DeviceMirror>> TakeAll();

  DeviceMirror* Current() const { return current_; }
  std::optional<size_t> CurrentIndex() const;
  size_t Count() const { return mirrors_.size(); }
  DeviceMirror& At(size_t index) const { return *mirrors_[index]; }
  DeviceMirror* Find(uint64_t tabletHandle) const;

 private:
  std::vector<std::unique_ptr<DeviceMirror>> mirrors_;
  DeviceMirror* current_ = nullptr;
};

}  // namespace corv
