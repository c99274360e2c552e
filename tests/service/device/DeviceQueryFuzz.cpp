// What a tablet says about itself, from a hostile device: its model name,
// capability strings and descriptors, key counts and firmware version, read by
// the service's own query for whichever controller the ids name, once and
// again as after a resume. An answer may fill a buffer up to the size the
// query states for it, so the sanitizers catch a buffer smaller than its
// stated size; what the query keeps must stay within its fields.
//
// Input: flags (bit 0 WinUSB connection, bit 1 query twice), vendor id,
// product id and output report length (u16 each), then one answer per read
// in the order the query reads: a byte n, 0 for a read that fails, else n - 1
// answer bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "service/device/core/DeviceQuery.h"
#include "tests/fuzz/FuzzInputLimit.h"

namespace {

using namespace corv;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The reads of one query over WinUSB (the longest sequence), as answered in
// full: the descriptors 6, 100, 122 and 123, each with its answer byte.
constexpr size_t kQueryAnswerBytes = (1 + 128) + (1 + kWinUsbCapabilityBytes) * 2 + (1 + 128);
constexpr size_t kHeaderBytes = 7;

class FuzzedDevice : public QueryChannel {
 public:
  FuzzedDevice(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

  bool ReadIndexedString(uint32_t, uint8_t* buffer, size_t bytes) override {
    size_t ignored = 0;
    return Answer(buffer, bytes, &ignored);
  }
  bool ReadStringDescriptor(uint8_t, uint8_t* buffer, size_t bytes, size_t* transferred) override {
    return Answer(buffer, bytes, transferred);
  }
  void WriteReport(const uint8_t* bytes, size_t length) override {
    Writes.emplace_back(bytes, bytes + length);
  }
  void Wait(uint32_t) override {}
  uint32_t LastError() override { return 31; }
  // As the system's conversion into a double-byte code page: a unit beyond
  // ASCII becomes two bytes; text that does not fit leaves an empty string.
  void ConvertToNarrow(const char16_t* text, size_t units, char* out, size_t outBytes) override {
    Check(outBytes > 0);
    size_t n = 0;
    for (size_t i = 0; i < units; ++i) {
      const size_t width = text[i] < 0x80 ? 1 : 2;
      if (n + width > outBytes - 1) {
        n = 0;
        break;
      }
      if (width == 1) {
        out[n++] = static_cast<char>(text[i]);
      } else {
        out[n++] = static_cast<char>(0x81 + (text[i] >> 8) % 0x7E);
        out[n++] = static_cast<char>(0x40 + (text[i] & 0x3F));
      }
    }
    out[n] = 0;
  }

  std::vector<std::vector<uint8_t>> Writes;

 private:
  bool Answer(uint8_t* buffer, size_t bytes, size_t* transferred) {
    *transferred = 0;
    if (m_Size == 0) return false;
    const size_t n = m_Data[0];
    ++m_Data;
    --m_Size;
    if (n == 0) return false;
    size_t length = n - 1 < m_Size ? n - 1 : m_Size;
    const size_t kept = length < bytes ? length : bytes;
    std::memcpy(buffer, m_Data, kept);
    m_Data += length;
    m_Size -= length;
    *transferred = kept;
    return true;
  }

  const uint8_t* m_Data;
  size_t m_Size;
};

void CheckQuery(const DeviceDescription& d, int result, ControllerKind kind, uint16_t outputLength,
                const FuzzedDevice& device) {
  Check(result <= kQueryOk && result >= kQuerySwitchPenData);
  Check(std::memchr(d.ModelName, 0, sizeof d.ModelName) != nullptr);
  for (const std::vector<uint8_t>& report : device.Writes) {
    Check(report.size() == (outputLength > 3 ? outputLength : 3u));
    for (size_t i = 3; i < report.size(); ++i) Check(report[i] == 0);
  }
  if (result != kQueryOk) return;
  Check(d.IsPenDisplay <= 1);
  Check(d.InRangeStatus != 0 && d.OutOfRangeStatus != 0 && d.InRangeStatus != d.OutOfRangeStatus);
  if (kind != ControllerKind::Hid) Check(d.FirmwareVersion == 0);
  if (kind == ControllerKind::WinUsb) Check(device.Writes.empty());
  if (kind == ControllerKind::Hid6A2E1001) Check(device.Writes.size() == 1);
  if (kind == ControllerKind::Hid) {
    Check(!device.Writes.empty() && device.Writes.size() <= 3);
    Check(d.DeviceMode == kSetDeviceMode[2]);
    if (!d.Use3ByteCoords) Check(d.MaxX <= 0xFFFF && d.MaxY <= 0xFFFF);
  }
  Check(d.MaxX <= 0xFFFFFF && d.MaxY <= 0xFFFFFF && d.MaxPressure <= 0xFFFF);
}

template <typename T>
T Take(const uint8_t*& data, size_t& size) {
  T value{};
  const size_t n = size < sizeof value ? size : sizeof value;
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

}  // namespace

// Two whole queries after the ids.
CORV_FUZZ_MAX_LEN(kHeaderBytes + 2 * kQueryAnswerBytes)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t flags = Take<uint8_t>(data, size);
  DeviceDescription device;
  device.VendorId = Take<uint16_t>(data, size);
  device.ProductId = Take<uint16_t>(data, size);
  const uint16_t outputLength = Take<uint16_t>(data, size);
  const ControllerKind kind = ClassifyController(device.VendorId, device.ProductId, flags & 1);

  FuzzedDevice channel(data, size);
  const int queries = (flags & 2) ? 2 : 1;
  for (int i = 0; i < queries; ++i) {
    channel.Writes.clear();
    const int result = QueryDeviceInfo(device, kind, outputLength, channel);
    CheckQuery(device, result, kind, outputLength, channel);
  }
  return 0;
}
