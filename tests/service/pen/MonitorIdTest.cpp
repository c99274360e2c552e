#include <gtest/gtest.h>

#include <string>

#include "shared/core/MonitorId.h"

namespace corv {
namespace {

uint32_t Id(const std::u16string& s) { return ComputeMonitorId(s.c_str(), s.size() + 1); }

TEST(MonitorIdTest, KeyIsTheTextBetweenPositionEightAndTheNextBackslash) {
  EXPECT_EQ(Id(u"MONITOR\\ABC1234\\{4d36e96e-e325-11ce}\\0001"), 1514u);
  // Only the key counts: the rest of the text may differ.
  EXPECT_EQ(Id(u"MONITOR\\ABC1234\\other"), 1514u);
  // A one-unit key: the backslash search starts at position 9.
  EXPECT_EQ(Id(u"MONITOR\\A\\x"), 65u);
}

TEST(MonitorIdTest, ShortTextOrNoBackslashGivesZero) {
  for (const char16_t* s : {u"", u"MONITOR\\", u"MONITOR\\A", u"MONITOR\\ABC1234", u"MONITOR\\\\"}) {
    EXPECT_EQ(Id(s), 0u) << std::u16string(s).size();
  }
}

TEST(MonitorIdTest, LengthBoundsTheTextAndTheSumWraps) {
  std::u16string text = u"MONITOR\\ABC1234\\rest";
  // Cut before the second backslash: no key.
  EXPECT_EQ(ComputeMonitorId(text.c_str(), 15), 0u);
  EXPECT_EQ(ComputeMonitorId(nullptr, 100), 0u);
  std::u16string big = u"MONITOR\\" + std::u16string(100000, u'\xFFFF') + u"\\";
  uint64_t sum = 0;
  for (uint64_t k = 1; k <= 100000; ++k) sum += k * 0xFFFF;
  EXPECT_EQ(Id(big), static_cast<uint32_t>(sum));
}

}  // namespace
}  // namespace corv
