// The growable blocks take a reply only when its length matches the count
// it states and the count fits one message.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "settings/core/AppListBlock.h"
#include "settings/core/FunctionArrayBlock.h"

namespace corv {
namespace {

// Builds a reply of 16 header bytes and zeroed elements. The stated count and the element bytes
// are set independently, so that a case can make them disagree.
std::vector<uint8_t> ArrayBody(uint32_t statedCount, size_t elementBytes) {
  std::vector<uint8_t> body(16 + elementBytes, 0);
  const wire::FunctionArrayHeader header{9, 3, statedCount};
  std::memcpy(body.data(), &header, sizeof header);
  return body;
}

struct ArrayReplyCase {
  KeyCategory category;
  uint32_t statedCount;
  size_t elementBytes;
  bool accepted;
};

// A body has to be exactly 16 + count * element size bytes long, with 364 bytes for a hotkey, 1456
// for a dial group and 564 for a touch key. The largest ones accepted here are 16 + 16 * 364 =
// 5840 and 16 + 4 * 1456 = 5840 for its dial equivalent; 17 hotkeys would need 6204 and are
// refused although their length agrees with their count.
TEST(FunctionArrayBlockTest, RepliesAreCheckedAgainstTheirCountAndTheLinkLimit) {
  const ArrayReplyCase cases[] = {
      {KeyCategory::Hotkey, 0, 0, true},
      {KeyCategory::Hotkey, 2, 2 * 364, true},            // 744-byte body
      {KeyCategory::Hotkey, 16, 16 * 364, true},
      {KeyCategory::Hotkey, 17, 17 * 364, false},         // more than one message carries
      {KeyCategory::Hotkey, 2, 2 * 364 - 1, false},       // short
      {KeyCategory::Hotkey, 2, 2 * 364 + 1, false},       // long
      {KeyCategory::Hotkey, 0xFFFFFFFF, 364, false},      // count that would overflow
      {KeyCategory::Dial, 2, 2 * 1456, true},
      {KeyCategory::Dial, 5, 5 * 1456, false},
      {KeyCategory::Touch, 10, 10 * 564, true},
      {KeyCategory::Touch, 1, 364, false},                // wrong element kind
  };
  for (const ArrayReplyCase& c : cases) {
    FunctionArrayBlock block(c.category);
    const std::vector<uint8_t> body = ArrayBody(c.statedCount, c.elementBytes);
    EXPECT_EQ(block.AssignReply(body.data(), body.size()), c.accepted)
        << static_cast<int>(c.category) << " count " << c.statedCount << " bytes " << c.elementBytes;
    if (c.accepted) {
      EXPECT_EQ(block.ElementCount(), c.statedCount);
      EXPECT_EQ(block.Bytes().size(), body.size());
      EXPECT_EQ(block.ProfileIndex(), 3u);
    } else {
      // A refused reply must not leave its stated count behind in a fresh block, or callers would
      // index elements that never arrived.
      EXPECT_EQ(block.ElementCount(), 0u);
    }
  }
  FunctionArrayBlock block(KeyCategory::PenButton);
  // One byte less than the header, so the count cannot be read in full. A null body of length 0 is
  // refused in the same way.
  const uint8_t shortHeader[15] = {};
  EXPECT_FALSE(block.AssignReply(shortHeader, sizeof shortHeader));
  EXPECT_FALSE(block.AssignReply(nullptr, 0));
}

// The request size depends on the category alone: 16 + 364 = 380, 16 + 1456 = 1472 and 16 + 564 =
// 580.
TEST(FunctionArrayBlockTest, GetRequestsAlwaysCarryHeaderAndOneElement) {
  EXPECT_EQ(FunctionArrayBlock(KeyCategory::PenButton).GetRequestBytes().size(), 380u);
  EXPECT_EQ(FunctionArrayBlock(KeyCategory::Dial).GetRequestBytes().size(), 1472u);
  EXPECT_EQ(FunctionArrayBlock(KeyCategory::Touch).GetRequestBytes().size(), 580u);
  // Also after an empty reply shrank the block's contents.
  FunctionArrayBlock block(KeyCategory::Dial);
  // A stated count of 0 with no elements is a valid reply and cuts Bytes() to the bare header.
  // GetRequestBytes() must still offer room for one element, so it cannot simply return the
  // current contents.
  const std::vector<uint8_t> empty = ArrayBody(0, 0);
  ASSERT_TRUE(block.AssignReply(empty.data(), empty.size()));
  EXPECT_EQ(block.Bytes().size(), 16u);
  EXPECT_EQ(block.GetRequestBytes().size(), 1472u);
  EXPECT_EQ(block.Element(0), nullptr);
}

// Only the accessor for the category's own element kind gives a pointer; the others return null
// even for an index in range. With one element, index 1 is already past the end.
TEST(FunctionArrayBlockTest, TypedAccessMatchesTheCategory) {
  FunctionArrayBlock keys(KeyCategory::Softkey);
  const std::vector<uint8_t> body = ArrayBody(1, 364);
  ASSERT_TRUE(keys.AssignReply(body.data(), body.size()));
  EXPECT_NE(keys.KeyFunctionAt(0), nullptr);
  EXPECT_EQ(keys.KeyFunctionAt(1), nullptr);
  EXPECT_EQ(keys.DialGroupAt(0), nullptr);
  EXPECT_EQ(keys.TouchFunctionAt(0), nullptr);
}

// The same rule with a 12-byte header and 720-byte entries: eight entries make 12 + 5760 = 5772
// bytes and pass, nine are refused. The last two cases are one entry short and one byte too long.
TEST(AppListBlockTest, RepliesAreCheckedAgainstTheirCountAndTheLinkLimit) {
  struct Case {
    uint32_t statedCount;
    size_t entryBytes;
    bool accepted;
  } cases[] = {{0, 0, true}, {1, 720, true}, {8, 8 * 720, true}, {9, 9 * 720, false},
               {2, 720, false}, {1, 721, false}};
  for (const Case& c : cases) {
    std::vector<uint8_t> body(12 + c.entryBytes, 0);
    const wire::AppListHeader header{5, c.statedCount};
    std::memcpy(body.data(), &header, sizeof header);
    AppListBlock block(5);
    EXPECT_EQ(block.AssignReply(body.data(), body.size()), c.accepted) << c.statedCount;
    EXPECT_EQ(block.AppCount(), c.accepted ? c.statedCount : 0u);
  }
}

TEST(AppListBlockTest, BuildRefusesMoreProfilesThanTheLinkCarries) {
  wire::ApplicationEntry entry{};
  // The same entry stands in the list eight times, so Build has to accept repeated pointers and
  // count each of them.
  std::vector<const wire::ApplicationEntry*> entries(8, &entry);
  AppListBlock block;
  ASSERT_TRUE(AppListBlock::Build(7, entries, block));
  EXPECT_EQ(block.Bytes().size(), 12u + 8 * 720);
  EXPECT_EQ(block.TabletHandle(), 7u);
  entries.push_back(&entry);
  EXPECT_FALSE(AppListBlock::Build(7, entries, block));
  // The refused Build leaves the block as the earlier one filled it, with eight entries rather
  // than none or nine.
  EXPECT_EQ(block.AppCount(), 8u);
}

}  // namespace
}  // namespace corv
