#include "service/device/ReportHandoff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace corv {
namespace {

using Record = uint8_t[ReportQueue::kRecordBytes];

// Reports pushed by one thread reach a taker on another in order, whether it
// slept or not; Stop then ends its sleeping Take.
TEST(ReportHandoff, HandsReportsOverInOrderAndStopWakesTheTaker) {
  ReportHandoff handoff;
  std::vector<uint8_t> taken;
  std::atomic<size_t> count{0};
  std::thread taker([&] {
    Record record;
    while (handoff.Take(record)) {
      taken.push_back(record[0]);
      ++count;
    }
  });
  for (uint8_t i = 1; i <= 250; ++i) {
    const uint8_t report[] = {i, 0xA0};
    ASSERT_TRUE(handoff.Push(report, sizeof report));
    if (i % 50 == 0) {
      while (count < i) std::this_thread::yield();  // the taker goes back to sleep
    }
  }
  while (count < 250) std::this_thread::yield();
  handoff.Stop();
  taker.join();
  ASSERT_EQ(taken.size(), 250u);
  for (size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], i + 1);
}

TEST(ReportHandoff, AfterStopNothingIsHandedOut) {
  ReportHandoff handoff;
  const uint8_t report[] = {2, 0xA0};
  EXPECT_FALSE(handoff.Push(report, 0));
  ASSERT_TRUE(handoff.Push(report, sizeof report));
  handoff.Stop();
  Record record;
  EXPECT_FALSE(handoff.Take(record));

  ReportHandoff empty;
  std::thread taker([&] {
    Record r;
    EXPECT_FALSE(empty.Take(r));
  });
  empty.Stop();
  taker.join();
}

}  // namespace
}  // namespace corv
