#include "shared/core/MonitorChoice.h"

#include <gtest/gtest.h>

#include <vector>

namespace corv {
namespace {

struct Entry {
  uint32_t Id;
  int Left;  // stands for the rectangle
};

int Find(const std::vector<Entry>& entries, uint32_t id, int storedLeft) {
  // entries[0] stands for the whole desktop and is never chosen
  return FindMappedMonitor(
      static_cast<int>(entries.size()) - 1, id, [&](int i) { return entries[i].Id; },
      [&](int i) { return entries[i].Left == storedLeft; });
}

TEST(MonitorChoiceTest, TheStoredRectangleTellsMonitorsOfOneModelApart) {
  const std::vector<Entry> twoOfOneModel = {{0, 0}, {12814, 0}, {12814, 1920}};
  const std::vector<Entry> mixed = {{0, 0}, {500, 0}, {12814, 1920}, {700, 3200}, {12814, 4480}};
  struct Case {
    const std::vector<Entry>* Entries;
    uint32_t Id;
    int StoredLeft;
    int Expected;
  } cases[] = {
      {&twoOfOneModel, 12814, 1920, 2},  // the second of two alike
      {&twoOfOneModel, 12814, 0, 1},
      {&twoOfOneModel, 12814, 999, 1},   // rectangle of no monitor: the first, as with one per model
      {&twoOfOneModel, 42, 1920, 0},     // the id is gone
      {&mixed, 12814, 4480, 4},
      {&mixed, 12814, 3200, 2},          // another model's rectangle does not count
      {&mixed, 700, 0, 3},               // one monitor of the model: its rectangle does not matter
      {&mixed, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(*c.Entries, c.Id, c.StoredLeft), c.Expected) << "id " << c.Id << " stored left " << c.StoredLeft;
  }
}

}  // namespace
}  // namespace corv
