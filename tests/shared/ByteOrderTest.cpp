/*
 * Checks the little-endian readers and writers against hand-laid bytes, at odd offsets and in
 * round trips.
 */
#include "shared/core/ByteOrder.h"

#include <gtest/gtest.h>

namespace corv {
namespace {

TEST(ByteOrder, ReadsLittleEndianFieldsAtAnyAlignment) {
  const uint8_t bytes[] = {0xAA, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(ReadU16LE(bytes + 1), 0x1234);
  EXPECT_EQ(ReadU32LE(bytes + 3), 0x12345678u);
  // Bytes 7 to 10 are FE FF FF FF, -2 as 32 bits; the first two alone, FE FF, are -2 as 16 bits.
  EXPECT_EQ(ReadI32LE(bytes + 7), -2);
  EXPECT_EQ(ReadI16LE(bytes + 7), -2);
}

TEST(ByteOrder, WritesWhatItReads) {
  uint8_t bytes[12] = {};
  WriteU16LE(bytes, 0xBEEF);
  WriteI32LE(bytes + 2, -123456);
  WriteF32LE(bytes + 6, 0.75f);
  EXPECT_EQ(bytes[0], 0xEF);
  EXPECT_EQ(bytes[1], 0xBE);
  EXPECT_EQ(ReadI32LE(bytes + 2), -123456);
  EXPECT_EQ(ReadF32LE(bytes + 6), 0.75f);
  uint8_t wide[8];
  WriteU64LE(wide, 0x0102030405060708ull);
  EXPECT_EQ(wide[0], 0x08);
  EXPECT_EQ(ReadU64LE(wide), 0x0102030405060708ull);
}

}  // namespace
}  // namespace corv
