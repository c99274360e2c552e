/*
 * Checks that ParseContentLength turns UTF-16 decimal digits into an int64_t and answers -1 for
 * empty, signed, padded, exponent or overflowing text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "settings/pages/about/core/ContentLength.h"

namespace corv {
namespace {

TEST(ContentLength, ReadsADecimalLengthAndRejectsAnythingElse) {
  const struct {
    std::u16string_view text;
    int64_t length;
  } cases[] = {
      {u"0", 0},
      {u"73400320", 73400320},
      {u"9223372036854775807", INT64_MAX},
      {u"", -1},
      {u"9223372036854775808", -1},  // past the largest length
      {u"99999999999999999999", -1},
      {u"-1", -1},
      {u"12 ", -1},
      {u" 12", -1},
      {u"1e6", -1},
  };
  for (const auto& c : cases) {
    // The narrowed copy serves only the failure trace and loses nothing, since every case is
    // ASCII.
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(ParseContentLength(c.text), c.length);
  }
}

}  // namespace
}  // namespace corv
