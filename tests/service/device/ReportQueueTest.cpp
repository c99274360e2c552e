/*
 * Checks a bounded queue that stores reports as fixed 16-byte records, covering what Push copies
 * or refuses and what Pop returns once the queue has overflowed. The tests feed reports with known
 * bytes through Push and read them back with Pop, oldest first.
 */
#include "service/device/core/ReportQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace corv {
namespace {

TEST(ReportQueue, CopiesAtMostSixteenBytesZeroFilled) {
  struct Case {
    size_t length;
    size_t copied;
  } cases[] = {{1, 1}, {10, 10}, {16, 16}, {17, 16}, {64, 16}, {256, 16}, {300, 16}};
  for (const Case& c : cases) {
    ReportQueue queue;
    std::vector<uint8_t> report(c.length);
    for (size_t i = 0; i < c.length; ++i) report[i] = static_cast<uint8_t>(i + 1);
    ASSERT_TRUE(queue.Push(report.data(), report.size()));
    uint8_t record[16];
    // Filled with a nonzero byte first, so a tail that Pop left unwritten cannot pass for zero
    // filling.
    std::fill(std::begin(record), std::end(record), 0xEE);
    ASSERT_TRUE(queue.Pop(record));
    for (size_t i = 0; i < 16; ++i) {
      EXPECT_EQ(record[i], i < c.copied ? i + 1 : 0) << "length " << c.length << " byte " << i;
    }
  }
}

TEST(ReportQueue, RefusesNoBytes) {
  ReportQueue queue;
  uint8_t byte = 2;
  EXPECT_FALSE(queue.Push(nullptr, 10));
  EXPECT_FALSE(queue.Push(&byte, 0));
  EXPECT_EQ(queue.Count(), 0u);
}

TEST(ReportQueue, KeepsTheNewest300InOrder) {
  ReportQueue queue;
  for (int i = 0; i < 450; ++i) {
    // The counter is split over bytes 1 and 2 because it outgrows one byte: push 300 carries 0x2C
    // and 1, read back as 0x2C | 1 << 8 = 300.
    uint8_t report[3] = {9, static_cast<uint8_t>(i & 0xFF), static_cast<uint8_t>(i >> 8)};
    queue.Push(report, sizeof report);
  }
  EXPECT_EQ(queue.Count(), 300u);
  uint8_t record[16];
  for (int expected = 150; expected < 450; ++expected) {
    ASSERT_TRUE(queue.Pop(record));
    EXPECT_EQ(record[1] | record[2] << 8, expected);
  }
  EXPECT_FALSE(queue.Pop(record));
}

TEST(ReportQueue, InterleavedPushAndPopWrapAround) {
  ReportQueue queue;
  uint8_t record[16];
  for (int i = 0; i < 1000; ++i) {
    uint8_t report[2] = {2, static_cast<uint8_t>(i)};
    queue.Push(report, 2);
    // Two of three pushes are popped again, so 1000 rounds leave 334 unpopped, enough to pass the
    // limit of 300 while both ends keep moving.
    if (i % 3 != 0) {
      ASSERT_TRUE(queue.Pop(record));
    }
  }
  EXPECT_LE(queue.Count(), 300u);
  queue.Clear();
  EXPECT_FALSE(queue.Pop(record));
}

}  // namespace
}  // namespace corv
