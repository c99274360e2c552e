/*
 * Holds the model table and looks models up by an exact vendor and product pair. The table is a
 * compile-time constant, so the span and the pointers handed out stay valid for the whole run and
 * can be read from several threads without a lock.
 */
#include "service/device/core/TabletModels.h"

namespace corv {

namespace {

// Vendor 6A1D products below 0x1000 are tablets, above are pen displays;
// vendor 6A3B speaks WinUSB.
constexpr TabletModel kModels[] = {
    // vid    pid     MaxX    MaxY   press  hot soft dial touch in  out  3-byte
    {0x6A1D, 0x0001, 32000, 20000, 8191, 4, 0, 0, 0, 12, 12, false},
    {0x6A1D, 0x0002, 50800, 31750, 8191, 8, 0, 0, 4, 12, 12, false},
    {0x6A1D, 0x0003, 32767, 20000, 8191, 3, 0, 0, 0, 12, 12, false},
    {0x6A1D, 0x0004, 50800, 31750, 8191, 9, 0, 1, 0, 12, 12, false},
    {0x6A1D, 0x0005, 30480, 20320, 8191, 4, 0, 0, 0, 12, 12, false},
    {0x6A1D, 0x0006, 50800, 31750, 8191, 6, 8, 0, 0, 12, 12, false},
    {0x6A1D, 0x0007, 50800, 31750, 8191, 9, 0, 2, 0, 12, 12, false},
    {0x6A1D, 0x0008, 100000, 60000, 16383, 8, 2, 1, 4, 14, 14, true},
    {0x6A1D, 0x1001, 44800, 25200, 8191, 8, 0, 0, 0, 12, 12, false},
    {0x6A1D, 0x1002, 44800, 25200, 8191, 0, 0, 0, 0, 12, 12, false},
    {0x6A1D, 0x1003, 59600, 33600, 8191, 9, 0, 1, 0, 12, 12, false},
    {0x6A1D, 0x1004, 59600, 33600, 8191, 8, 0, 0, 0, 12, 12, false},
    {0x6A1D, 0x1005, 44800, 25200, 8191, 0, 0, 0, 0, 12, 12, false},
    {0x6A1D, 0x1006, 69000, 38800, 8191, 11, 0, 2, 0, 12, 12, false},
    {0x6A2E, 0x1001, 40000, 25000, 8191, 6, 0, 1, 0, 12, 12, false},
    {0x6A3B, 0x0047, 59400, 33400, 8191, 5, 0, 1, 0, 64, 0, false},
    {0x6A3B, 0x004D, 59400, 33400, 8191, 5, 0, 1, 0, 64, 0, false},
};

}  // namespace

// A view of the table itself in row order; nothing is copied.
std::span<const TabletModel> TabletModels() { return kModels; }

const TabletModel* FindTabletModel(uint16_t vendorId, uint16_t productId) {
  for (const TabletModel& model : kModels) {
    // Both ids have to match, because product 0x1001 appears under 6A1D and again under 6A2E. The
    // first match wins, so a second row with the same pair would never be found.
    if (model.VendorId == vendorId && model.ProductId == productId) return &model;
  }
  return nullptr;
}

}  // namespace corv
