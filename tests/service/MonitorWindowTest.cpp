// In-process checks of the window thread's message parsing.
#include "service/MonitorWindow.h"

#include <dbt.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace corv {
namespace {

// The fixed fields take 28 bytes, three DWORDs and a GUID; sizeof would also count the one-unit
// name array and padding.
constexpr size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);

// Works in raw bytes because the name runs past the struct's one-element array. declaredNameUnits
// changes only dbcc_size, so a test can declare less than the buffer holds; the zeroed tail puts a
// NUL after the name.
std::vector<uint8_t> Broadcast(const std::u16string& name, size_t declaredNameUnits, const GUID& interfaceClass) {
  std::vector<uint8_t> storage(kNameOffset + (name.size() + 1) * 2 + 64, 0);
  auto* b = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(storage.data());
  b->dbcc_size = static_cast<DWORD>(kNameOffset + declaredNameUnits * 2);
  b->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  b->dbcc_classguid = interfaceClass;
  std::copy(name.begin(), name.end(), reinterpret_cast<char16_t*>(storage.data() + kNameOffset));
  return storage;
}

TEST(MonitorWindow, BroadcastNameIsBoundedBySizeAndNul) {
  const std::u16string path = u"\\\\?\\hid#vid_6a1d&pid_0003&mi_02#1";
  std::u16string name;
  auto whole = Broadcast(path, path.size() + 1, kHidInterfaceClass);
  ASSERT_TRUE(ReadHidBroadcastName(reinterpret_cast<LPARAM>(whole.data()), name));
  EXPECT_EQ(name, path);

  // A size that ends inside the name: only the declared units are read.
  auto cut = Broadcast(path, 8, kHidInterfaceClass);
  // The declared size is 28 + 8 * 2 = 44 bytes, ending right after the '#' of the prefix, with no
  // NUL inside it.
  ASSERT_TRUE(ReadHidBroadcastName(reinterpret_cast<LPARAM>(cut.data()), name));
  EXPECT_EQ(name, path.substr(0, 8));

  // No NUL within 260 units: refused, nothing read beyond.
  std::u16string endless(300, u'A');
  auto unterminated = Broadcast(endless, endless.size(), kHidInterfaceClass);
  EXPECT_FALSE(ReadHidBroadcastName(reinterpret_cast<LPARAM>(unterminated.data()), name));

  // Monitors and other headers are not tablet arrivals.
  auto monitor = Broadcast(path, path.size() + 1, kMonitorInterfaceClass);
  EXPECT_FALSE(ReadHidBroadcastName(reinterpret_cast<LPARAM>(monitor.data()), name));
  auto shortHeader = Broadcast(path, 0, kHidInterfaceClass);
  // Less than the 12-byte header itself; type and class stay valid, so only the size can cause the
  // refusal.
  reinterpret_cast<DEV_BROADCAST_HDR*>(shortHeader.data())->dbch_size = 8;
  EXPECT_FALSE(ReadHidBroadcastName(reinterpret_cast<LPARAM>(shortHeader.data()), name));
  // Just the 12 header bytes exist here, so reading a class GUID or name would run past the
  // object.
  DEV_BROADCAST_HDR volume = {sizeof volume, DBT_DEVTYP_VOLUME, 0};
  EXPECT_FALSE(ReadHidBroadcastName(reinterpret_cast<LPARAM>(&volume), name));
  EXPECT_FALSE(ReadHidBroadcastName(0, name));
}

}  // namespace
}  // namespace corv
