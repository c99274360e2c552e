#include "service/device/TabletList.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "service/ServiceGlobals.h"
#include "service/device/Tablet.h"
#include "service/device/UsbConnection.h"
#include "service/device/core/DevicePath.h"

namespace corv {

namespace {

// One OpenAndAddTablet between its first and its last look at the list,
// registered under the lock so that a removal meanwhile can reach it.
struct OpenAttempt {
  std::u16string Path;  // upper-cased
  bool Abandoned = false;
};

std::vector<OpenAttempt*>& OpenAttempts() {
  static auto* attempts = new std::vector<OpenAttempt*>();
  return *attempts;
}

}  // namespace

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

uint64_t OpenAndAddTablet(const std::u16string& path) {
  OpenAttempt attempt{path};
  {
    std::lock_guard<std::recursive_mutex> lock(TabletListLock());
    if (FindTabletByPath(path) != nullptr) return 0;
    OpenAttempts().push_back(&attempt);
  }
  std::unique_ptr<CTablet> tablet;
  auto connection = std::make_unique<CUsbConnection>();
  if (OpenDevice(*connection, path)) tablet = std::make_unique<CTablet>(connection.release());
  std::lock_guard<std::recursive_mutex> lock(TabletListLock());
  auto& attempts = OpenAttempts();
  attempts.erase(std::find(attempts.begin(), attempts.end(), &attempt));
  // Removed meanwhile: its removal found nothing to take out, so listing it
  // would leave a dead tablet that refuses the device's re-plug. Listed
  // meanwhile: that tablet serves the device. Either way this one is freed
  // once the lock is released.
  if (tablet == nullptr || attempt.Abandoned || FindTabletByPath(path) != nullptr) return 0;
  tablet->Activate();
  const uint64_t handle = tablet->m_Handle;
  AddTablet(tablet.release());
  return handle;
}

void AbandonOpensOfPath(const std::u16string& path) {
  const std::u16string upper = UpperCaseDevicePath(path);
  for (OpenAttempt* attempt : OpenAttempts()) {
    if (attempt->Path == upper) attempt->Abandoned = true;
  }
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
