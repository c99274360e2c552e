/*
 * Owns the mirrors through unique_ptr and marks the current one with a plain pointer into them.
 * Growth of the vector moves only the owners, so that pointer stays good; whatever takes a mirror
 * out has to reset it. Handles are nonzero and unique because Add goes through CanAdd, so a search
 * can stop at its first match.
 */
#include "settings/core/DeviceList.h"

namespace corv {

bool DeviceList::CanAdd(uint64_t tabletHandle) const {
  return tabletHandle != 0 && Find(tabletHandle) == nullptr;
}

bool DeviceList::Add(std::unique_ptr<DeviceMirror> mirror) {
  if (!mirror || !CanAdd(mirror->TabletHandle)) return false;
  mirrors_.push_back(std::move(mirror));
  if (current_ == nullptr) current_ = mirrors_.front().get();
  return true;
}

std::unique_ptr<DeviceMirror> DeviceList::Remove(uint64_t tabletHandle) {
  for (auto it = mirrors_.begin(); it != mirrors_.end(); ++it) {
    if ((*it)->TabletHandle != tabletHandle) continue;
    std::unique_ptr<DeviceMirror> removed = std::move(*it);
    mirrors_.erase(it);
    // The removed mirror is still alive here, held by the local owner, when its address is
    // compared.
    if (current_ == removed.get()) current_ = mirrors_.empty() ? nullptr : mirrors_.front().get();
    return removed;
  }
  return nullptr;
}

bool DeviceList::Select(size_t index) {
  if (index >= mirrors_.size()) return false;
  current_ = mirrors_[index].get();
  return true;
}

std::vector<std::unique_ptr<DeviceMirror>> DeviceList::TakeAll() {
  current_ = nullptr;
  std::vector<std::unique_ptr<DeviceMirror>> taken = std::move(mirrors_);
  mirrors_.clear();
  return taken;
}

// Without a current mirror nothing matches, as Add refuses null mirrors.
std::optional<size_t> DeviceList::CurrentIndex() const {
  for (size_t i = 0; i < mirrors_.size(); ++i) {
    if (mirrors_[i].get() == current_) return i;
  }
  return std::nullopt;
}

DeviceMirror* DeviceList::Find(uint64_t tabletHandle) const {
  for (const std::unique_ptr<DeviceMirror>& mirror : mirrors_) {
    if (mirror->TabletHandle == tabletHandle) return mirror.get();
  }
  return nullptr;
}

}  // namespace corv
