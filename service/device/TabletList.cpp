#include "service/device/TabletList.h"

#include <algorithm>
#include <atomic>

#include "service/ServiceGlobals.h"
#include "service/device/Tablet.h"
#include "service/device/UsbConnection.h"
#include "service/device/core/DevicePath.h"

namespace corv {

std::recursive_mutex& TabletListLock() {
  static std::recursive_mutex* lock = new std::recursive_mutex();
  return *lock;
}

int GetTabletCount() { return static_cast<int>(Globals().Tablets.size()); }

CTablet* GetTabletAt(int index) {
  auto& tablets = Globals().Tablets;
  if (index < 0 || static_cast<size_t>(index) >= tablets.size()) return nullptr;
  return tablets[index];
}

CTablet* ResolveTabletHandle(uint64_t handle) {
  if (handle == 0) return nullptr;
  for (CTablet* tablet : Globals().Tablets) {
    if (tablet->m_Handle == handle) return tablet;
  }
  return nullptr;
}

CTablet* FindTabletByPath(const std::u16string& path) {
  std::u16string upper = UpperCaseDevicePath(path);
  for (CTablet* tablet : Globals().Tablets) {
    if (tablet->m_Connection != nullptr && upper == tablet->m_Connection->DevicePath) return tablet;
  }
  return nullptr;
}

int AddTablet(CTablet* tablet) {
  if (tablet == nullptr) return 0;
  Globals().Tablets.push_back(tablet);
  return 1;
}

int RemoveTablet(CTablet* tablet) {
  auto& tablets = Globals().Tablets;
  auto it = std::find(tablets.begin(), tablets.end(), tablet);
  if (it == tablets.end()) return 0;
  tablets.erase(it);
  return 1;
}

std::vector<CTablet*> UnlinkAllTablets() {
  std::vector<CTablet*> unlinked;
  unlinked.swap(Globals().Tablets);
  return unlinked;
}

uint64_t NextTabletHandle() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

}  // namespace corv
