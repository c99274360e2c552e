// Context slots and the per-context queue over the shared ring: claiming and
// releasing slots, read positions, get, peek, flush, packet by serial, data
// ranges, read positions the ring cannot serve, and a reader far behind while
// the service writes the ring; packets built into the library's own memory.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "service/wintablink/core/WintabPacketValues.h"
#include "tests/wintab/SectionImage.h"
#include "wintab/core/ContextSlots.h"
#include "wintab/core/PacketBuffer.h"
#include "wintab/core/PacketQueue.h"
#include "wintab/core/WintabConstants.h"

namespace corv::wintab {
namespace {

class GoneOwners : public OwnerWindowCheck {
 public:
  bool IsGone(uint64_t owner) const override { return gone.count(owner) != 0; }
  std::set<uint64_t> gone;
};

LOGCONTEXTA Context(uint32_t data, uint32_t mode = 0) {
  LOGCONTEXTA c{};
  std::strcpy(c.lcName, "test");
  c.lcOptions = CXO_MESSAGES;
  c.lcStatus = 0x55;
  c.lcPktData = data;
  c.lcPktMode = mode;
  c.lcOutExtX = 50000;
  c.lcOutExtY = 30000;
  return c;
}

class ContextSlotsTest : public ::testing::Test {
 protected:
  int Open(uint32_t enable = 1, uint64_t owner = 0x1234) {
    const LOGCONTEXTA c = Context(0x5C0);
    return ClaimContextSlot(*map, false, &c, enable, owner, owners);
  }
  std::unique_ptr<DrawProtocolMap> map = test::NewSectionImage();
  GoneOwners owners;
};

TEST_F(ContextSlotsTest, TwentyNineSlotsThenNone) {
  for (int i = 1; i <= 29; ++i) ASSERT_EQ(Open(), i);
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(map->ContextOpen[0], 0);
  CloseContextSlot(*map, 7);
  EXPECT_EQ(Open(), 7);
}

TEST_F(ContextSlotsTest, HandleValidity) {
  ASSERT_EQ(Open(), 1);
  EXPECT_TRUE(IsOpenContext(map.get(), 1));
  for (int64_t h : {0LL, 2LL, 29LL, 30LL, -1LL, 1LL << 32, 1000LL}) {
    EXPECT_FALSE(IsOpenContext(map.get(), h)) << h;
  }
  EXPECT_FALSE(IsOpenContext(nullptr, 1));
  map->ContextOpen[2] = 2;  // written by someone else: neither open nor free
  EXPECT_FALSE(IsOpenContext(map.get(), 2));
  EXPECT_EQ(Open(), 3);
}

TEST_F(ContextSlotsTest, OpenStoresTheRecordAndStartsAtTheWriteSerial) {
  for (int i = 0; i < 5; ++i) test::PutPacket(*map, 0xA0, 1, 1, 0);
  map->ReadSerial[1] = 2;
  map->ReadSerial[2] = 3;
  ASSERT_EQ(Open(1, 0xABCDEF), 1);
  EXPECT_EQ(map->ReadSerial[1], 5u);
  EXPECT_EQ(map->ContextOwner[1], 0xABCDEFu);
  EXPECT_EQ(map->ContextA[1].lcStatus, CXS_ONTOP);
  EXPECT_STREQ(map->ContextA[1].lcName, "test");
  EXPECT_EQ(map->ContextWide[1], 0);
  // Any enable value but 1 keeps the old read position; enabling then empties the queue.
  ASSERT_EQ(Open(2), 2);
  EXPECT_EQ(map->ReadSerial[2], 3u);
  EXPECT_EQ(map->ContextEnabled[2], 2);
  EnableContext(*map, 2, 1);
  EXPECT_EQ(map->ReadSerial[2], 5u);

  LOGCONTEXTW w{};
  w.lcOptions = CXO_CSRMESSAGES;
  ASSERT_EQ(ClaimContextSlot(*map, true, &w, 1, 9, owners), 3);
  EXPECT_TRUE(IsWideContext(*map, 3));
  EXPECT_EQ(ContextOptions(*map, 3), CXO_CSRMESSAGES);
  EXPECT_EQ(ContextOptions(*map, 1), CXO_MESSAGES);
}

TEST_F(ContextSlotsTest, CloseAndOverlap) {
  ASSERT_EQ(Open(1, 77), 1);
  EXPECT_EQ(SetContextOverlap(*map, 1, false), CXS_OBSCURED);
  EXPECT_EQ(map->ContextA[1].lcStatus, CXS_OBSCURED);
  EXPECT_EQ(map->ContextW[1].lcStatus, CXS_OBSCURED);
  EXPECT_EQ(SetContextOverlap(*map, 1, true), CXS_ONTOP);
  CloseContextSlot(*map, 1);
  EXPECT_FALSE(IsOpenContext(map.get(), 1));
  EXPECT_EQ(map->ContextA[1].lcPktData, 0u);
  EXPECT_EQ(map->ContextOwner[1], 77u);
}

TEST_F(ContextSlotsTest, SlotsOfGoneWindowsAreTakenOnlyWhenNoneIsFree) {
  for (int i = 1; i <= 29; ++i) ASSERT_EQ(Open(1, i == 5 ? 0 : 100 + i), i);
  owners.gone = {0, 110, 120};
  EXPECT_EQ(Open(1, 500), 10);
  EXPECT_EQ(map->ContextOwner[10], 500u);
  EXPECT_EQ(Open(1, 501), 20);
  EXPECT_EQ(Open(1, 502), 0);  // slot 5 has no recorded owner: never taken over
}

// Only the process that opened a context changes the layout of its packets;
// whoever else holds the handle (another program, or a stale handle whose slot
// went to someone else) may set every other field.
TEST_F(ContextSlotsTest, OnlyTheOpenerChangesThePacketLayout) {
  ASSERT_EQ(Open(1, 0x1234), 1);  // packet data 0x5C0, mode 0
  LOGCONTEXTW w{};
  w.lcPktData = PK_X;
  ASSERT_EQ(ClaimContextSlot(*map, true, &w, 1, 0x99, owners), 2);
  const OpenedHere opener{true, 0x1234};
  const OpenedHere wideOpener{true, 0x99};
  const OpenedHere elsewhere{};
  const OpenedHere reused{true, 0x4321};  // opened here once; closed elsewhere, the slot went to 0x1234
  struct Case {
    const char* what;
    uint32_t data, mode;
    OpenedHere by;
    bool allowed;
  } cases[] = {
      {"the opener changes the data", 0x3FFF, 0, opener, true},
      {"the opener changes the mode", 0x5C0, PK_X, opener, true},
      {"another changes the data", 0x3FFF, 0, elsewhere, false},
      {"another changes the mode", 0x5C0, PK_X, elsewhere, false},
      {"another keeps the layout", 0x5C0, 0, elsewhere, true},
      {"a reused slot's former opener changes the data", 0x80, 0, reused, false},
      {"a reused slot's former opener keeps the layout", 0x5C0, 0, reused, true},
  };
  for (const Case& c : cases) {
    LOGCONTEXTA record = Context(c.data, c.mode);
    std::strcpy(record.lcName, "set by someone");
    record.lcOutExtX = -1;
    EXPECT_EQ(MaySetContext(*map, 1, record, c.by), c.allowed) << c.what;
  }
  // Each form is judged against its own copy: the 8-bit copy of a wide slot is zero.
  EXPECT_FALSE(MaySetContext(*map, 2, Context(PK_X), elsewhere));
  EXPECT_TRUE(MaySetContext(*map, 2, Context(0), elsewhere));
  LOGCONTEXTW wide{};
  wide.lcPktData = PK_X;
  EXPECT_TRUE(MaySetContext(*map, 2, wide, elsewhere));
  wide.lcPktData = PK_X | PK_Y;
  EXPECT_FALSE(MaySetContext(*map, 2, wide, elsewhere));
  EXPECT_TRUE(MaySetContext(*map, 2, wide, wideOpener));

  // A context closed is nobody's, whoever opened it.
  EXPECT_TRUE(IsOwnContext(*map, 1, opener));
  CloseContextSlot(*map, 1);
  EXPECT_FALSE(IsOwnContext(*map, 1, opener));
  EXPECT_FALSE(MaySetContext(*map, 1, Context(0x5C0), opener));
}

class PacketQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const LOGCONTEXTA c = Context(0x5C0);
    ASSERT_EQ(ClaimContextSlot(*map, false, &c, 1, 1, owners), 1);
  }
  void Put(int count) {
    for (int i = 0; i < count; ++i) test::PutPacket(*map, 0xA0, map->WriteSerial, 0, 0);
  }
  PacketQueue Queue() { return PacketQueue(*map, 1, 0, 8); }
  // The x unit of each packet of a get (the x of each packet is its serial).
  std::vector<uint32_t> Serials(const std::vector<uint8_t>& buffer, int count) {
    std::vector<uint32_t> xs;
    for (int i = 0; i < count; ++i) {
      uint32_t x;
      std::memcpy(&x, buffer.data() + i * 16 + 4, 4);
      xs.push_back(x);
    }
    return xs;
  }

  std::unique_ptr<DrawProtocolMap> map = test::NewSectionImage();
  GoneOwners owners;
  std::vector<uint8_t> buffer = std::vector<uint8_t>(16 * 1200);
};

TEST_F(PacketQueueTest, QueueStartsEmptyAtOpen) {
  EXPECT_EQ(Queue().PacketsGet(10, buffer.data(), 32, false), 0);
  Put(1);
  ASSERT_EQ(Queue().PacketsGet(10, buffer.data(), 32, false), 1);
  EXPECT_EQ(Serials(buffer, 1), (std::vector<uint32_t>{0}));
}

TEST_F(PacketQueueTest, GetStopsAtQueueSize) {
  Put(50);
  EXPECT_EQ(Queue().PacketsGet(100, buffer.data(), 32, false), 32);
  EXPECT_EQ(Queue().PacketsGet(100, buffer.data(), 32, false), 18);
  EXPECT_EQ(Serials(buffer, 2), (std::vector<uint32_t>{32, 33}));
  Put(40);
  EXPECT_EQ(Queue().PacketsGet(100, buffer.data(), 0, false), 40);  // no limit
  Put(5);
  EXPECT_EQ(Queue().PacketsGet(3, buffer.data(), -1, false), 3);
  EXPECT_EQ(Queue().PacketsGet(0, buffer.data(), 32, false), 0);
}

TEST_F(PacketQueueTest, PeekLeavesTheQueue) {
  Put(4);
  EXPECT_EQ(Queue().PacketsGet(10, buffer.data(), 32, true), 4);
  EXPECT_EQ(Queue().PacketsGet(10, nullptr, 32, true), 4);
  EXPECT_EQ(map->ReadSerial[1], 0u);
  EXPECT_EQ(Queue().PacketsGet(10, buffer.data(), 32, false), 4);
}

TEST_F(PacketQueueTest, Flush) {
  Put(3);
  EXPECT_EQ(Queue().PacketsGet(5, nullptr, 32, false), 3);
  EXPECT_EQ(Queue().PacketsGet(5, nullptr, 32, false), 0);
  Put(10);
  EXPECT_EQ(Queue().PacketsGet(4, nullptr, 32, false), 4);
  EXPECT_EQ(map->ReadSerial[1], 7u);
  EXPECT_EQ(Queue().PacketsGet(-100, nullptr, 32, false), 0);  // never moves backwards
  EXPECT_EQ(map->ReadSerial[1], 7u);
}

TEST_F(PacketQueueTest, PacketBySerial) {
  Put(10);
  EXPECT_TRUE(Queue().Packet(6, buffer.data()));
  EXPECT_EQ(Serials(buffer, 1), (std::vector<uint32_t>{6}));
  EXPECT_FALSE(Queue().Packet(6, buffer.data()));  // left the queue with all older ones
  EXPECT_FALSE(Queue().Packet(10, buffer.data()));  // not written yet
  EXPECT_FALSE(Queue().Packet(8, nullptr));
  ASSERT_EQ(Queue().PacketsGet(10, buffer.data(), 32, false), 3);
  EXPECT_EQ(Serials(buffer, 3), (std::vector<uint32_t>{7, 8, 9}));
}

TEST_F(PacketQueueTest, DataGetAndPeek) {
  Put(10);
  map->ReadSerial[1] = 10;
  Put(11);  // queue holds 10 to 20
  int copied = -1;
  EXPECT_EQ(Queue().DataGet(10, 12, 2, buffer.data(), &copied, true), 3);
  EXPECT_EQ(copied, 2);
  EXPECT_EQ(Serials(buffer, 2), (std::vector<uint32_t>{10, 11}));
  EXPECT_EQ(map->ReadSerial[1], 10u);
  EXPECT_EQ(Queue().DataGet(10, 12, 2, buffer.data(), &copied, false), 3);
  EXPECT_EQ(map->ReadSerial[1], 12u);
  EXPECT_EQ(Queue().DataGet(15, 40, 100, buffer.data(), &copied, false), 6);
  EXPECT_EQ(copied, 6);
  EXPECT_EQ(Queue().DataGet(12, 11, 100, buffer.data(), &copied, false), 0);
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(Queue().DataGet(30, 40, 100, buffer.data(), &copied, false), 0);
}

TEST_F(PacketQueueTest, ADisabledContextTakesNoPackets) {
  Put(3);
  EnableContext(*map, 1, 0);
  Put(4);
  int copied = -1;
  EXPECT_EQ(Queue().PacketsGet(10, buffer.data(), 0, true), 0);
  EXPECT_EQ(Queue().PacketsGet(10, buffer.data(), 0, false), 0);
  EXPECT_EQ(Queue().PacketsGet(10, nullptr, 0, false), 0);
  EXPECT_FALSE(Queue().Packet(5, buffer.data()));
  EXPECT_EQ(Queue().DataGet(0, 6, 10, buffer.data(), &copied, false), 7);
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(map->ReadSerial[1], 0u);
  // Enabling with any value starts the queue at the next packet: nothing of
  // the disabled time is delivered.
  EnableContext(*map, 1, 2);
  EXPECT_EQ(Queue().PacketsGet(10, buffer.data(), 0, false), 0);
  Put(2);
  ASSERT_EQ(Queue().PacketsGet(10, buffer.data(), 0, false), 2);
  EXPECT_EQ(Serials(buffer, 2), (std::vector<uint32_t>{7, 8}));
  // Enabling an enabled context with a value other than 1 keeps its queue;
  // with 1 it empties it; 0x100 has a zero low byte and disables.
  Put(2);
  EnableContext(*map, 1, 3);
  EXPECT_EQ(Queue().PacketsGet(10, nullptr, 0, true), 2);
  EnableContext(*map, 1, 1);
  EXPECT_EQ(Queue().PacketsGet(10, nullptr, 0, true), 0);
  EnableContext(*map, 1, 0x100);
  EXPECT_FALSE(IsEnabledContext(*map, 1));
}

TEST_F(PacketQueueTest, ContextWithoutPacketData) {
  EXPECT_FALSE(Queue().DeliversNothing());
  map->ContextA[1].lcPktData = 0;
  map->ContextA[1].lcPktMode = 0;
  EXPECT_TRUE(Queue().DeliversNothing());
}

TEST_F(PacketQueueTest, ReadPositionsTheRingCannotServe) {
  EXPECT_EQ(UsableReadSerial(5, 5), 5u);
  // The slot of the write serial may be being written, and a packet is
  // built with its predecessor: 998 packets are held whole.
  EXPECT_EQ(UsableReadSerial(2, 1000), 2u);
  EXPECT_EQ(UsableReadSerial(0, 1000), 2u);
  EXPECT_EQ(UsableReadSerial(0, 1001), 3u);
  EXPECT_EQ(UsableReadSerial(9, 5), 5u);
  EXPECT_EQ(UsableReadSerial(0xFFFFFFF0u, 0x10), 0xFFFFFFF0u);  // across the wrap
  EXPECT_EQ(UsableReadSerial(0x10, 0xFFFFFFF0u), 0xFFFFFFF0u);  // ahead by a wrap: resynchronised

  Put(2500);  // the context lags 2500 packets: only the last 998 are served
  ASSERT_EQ(Queue().PacketsGet(2000, buffer.data(), 0, false), 998);
  EXPECT_EQ(Serials(buffer, 1), (std::vector<uint32_t>{1502}));
  map->ReadSerial[1] = 99999;  // ahead of the writer
  EXPECT_EQ(Queue().PacketsGet(10, buffer.data(), 0, false), 0);
  EXPECT_EQ(map->ReadSerial[1], 2500u);
}

TEST_F(PacketQueueTest, SerialsWrapAround) {
  map->WriteSerial = 0xFFFFFFFE;
  map->ReadSerial[1] = 0xFFFFFFFE;
  Put(4);
  EXPECT_EQ(map->WriteSerial, 2u);
  ASSERT_EQ(Queue().PacketsGet(10, buffer.data(), 0, false), 4);
  EXPECT_EQ(Serials(buffer, 4), (std::vector<uint32_t>{0xFFFFFFFE, 0xFFFFFFFF, 0, 1}));
}

// Packets built under the context mutex into the library's own memory, to
// reach the caller's buffer once the mutex is free: the same result, packets
// and queue position as built straight into the caller's buffer, in memory
// sized to the packets (gets larger than its inline part are on the heap
// at their exact size, where the sanitizer sees any overrun).
class LibraryMemoryTest : public PacketQueueTest {
 protected:
  // A copy of the section as it is now, for the same call on both.
  std::unique_ptr<DrawProtocolMap> Twin() { return std::make_unique<DrawProtocolMap>(*map); }
  std::vector<uint8_t> Built(const PacketBuffer& out) { return {out.Data(), out.Data() + out.Size()}; }
  std::vector<uint8_t> Prefix(int count) { return {buffer.begin(), buffer.begin() + count * 16}; }
};

TEST_F(LibraryMemoryTest, GetsAndPeeks) {
  struct Case {
    int Queued;  // queued since the open; more than the ring holds whole lags
    int MaxPkts;
    int32_t QueueSize;
    bool Peek;
  };
  const Case cases[] = {
      {50, 100, 32, false}, {50, 100, 0, false}, {50, 100, -1, true}, {50, 20, 0, false}, {3, 5, 32, false},
      {0, 10, 32, false},   {10, 0, 32, false},  {10, -5, 32, false}, {2500, 2000, 0, false}, {2500, 2000, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Queued << " queued, maxPkts " << c.MaxPkts << ", queue size "
                                      << c.QueueSize << (c.Peek ? ", peek" : ""));
    map->ReadSerial[1] = map->WriteSerial;
    Put(c.Queued);
    const auto twin = Twin();
    const int direct = PacketQueue(*twin, 1, 0, 8).PacketsGet(c.MaxPkts, buffer.data(), c.QueueSize, c.Peek);
    PacketBuffer out;
    EXPECT_EQ(Queue().PacketsGet(c.MaxPkts, out, c.QueueSize, c.Peek), direct);
    EXPECT_EQ(Built(out), Prefix(direct));
    EXPECT_EQ(map->ReadSerial[1], twin->ReadSerial[1]);
  }
}

TEST_F(LibraryMemoryTest, PacketBySerial) {
  Put(10);
  for (uint32_t serial : {6u, 6u, 10u, 9u}) {
    SCOPED_TRACE(serial);
    const auto twin = Twin();
    const bool direct = PacketQueue(*twin, 1, 0, 8).Packet(serial, buffer.data());
    PacketBuffer out;
    EXPECT_EQ(Queue().Packet(serial, out), direct);
    EXPECT_EQ(Built(out), Prefix(direct ? 1 : 0));
    EXPECT_EQ(map->ReadSerial[1], twin->ReadSerial[1]);
  }
}

TEST_F(LibraryMemoryTest, DataRanges) {
  Put(10);
  map->ReadSerial[1] = 10;
  Put(200);  // queue holds 10 to 209
  struct Case {
    uint32_t Begin, End;
    int MaxPkts;
    bool Peek;
  };
  const Case cases[] = {
      {10, 12, 2, true}, {10, 12, 2, false}, {15, 400, 1000, true}, {15, 150, 100, true}, {12, 11, 100, false},
      {5, 20, 100, false}, {300, 400, 100, false}, {20, 30, 0, false}, {20, 30, -1, false}, {15, 400, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Begin << " to " << c.End << ", maxPkts " << c.MaxPkts
                                      << (c.Peek ? ", peek" : ""));
    const auto twin = Twin();
    int directCopied = -1;
    const int direct = PacketQueue(*twin, 1, 0, 8).DataGet(c.Begin, c.End, c.MaxPkts, buffer.data(), &directCopied, c.Peek);
    PacketBuffer out;
    int copied = -1;
    EXPECT_EQ(Queue().DataGet(c.Begin, c.End, c.MaxPkts, out, &copied, c.Peek), direct);
    EXPECT_EQ(copied, directCopied);
    EXPECT_EQ(Built(out), Prefix(directCopied));
    EXPECT_EQ(map->ReadSerial[1], twin->ReadSerial[1]);
  }
}

// Another process may rewrite a context's packet fields without the mutex:
// the packets of a call keep the size its buffer was measured for.
TEST_F(LibraryMemoryTest, PacketsKeepTheSizeMeasuredForThem) {
  Put(100);
  PacketQueue queue = Queue();
  map->ContextA[1].lcPktData = 0x3FFF;  // every field: 76 bytes a packet
  PacketBuffer out;
  ASSERT_EQ(queue.PacketsGet(100, out, 0, true), 100);
  EXPECT_EQ(out.Size(), 100u * 16);
  std::memcpy(buffer.data(), out.Data(), out.Size());
  EXPECT_EQ(Serials(buffer, 3), (std::vector<uint32_t>{0, 1, 2}));
  int copied = 0;
  ASSERT_EQ(queue.DataGet(0, 99, 100, out, &copied, false), 100);
  EXPECT_EQ(out.Size(), 100u * 16);
}

// A reader far behind while the service writes the ring without a lock.
// Every field of a packet follows from its serial, and its pressure is asked
// for relative to the packet before, so a packet mixed from two ring entries,
// or built with a predecessor that is not its own, shows.
class LaggingReaderTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kData = PK_SERIAL_NUMBER | PK_X | PK_Y | PK_NORMAL_PRESSURE;
  struct Fields {
    uint32_t Serial, X, Y, PressureChange;
  };

  void SetUp() override {
    const LOGCONTEXTA c = Context(kData, PK_NORMAL_PRESSURE);
    ASSERT_EQ(ClaimContextSlot(*map, false, &c, 1, 1, owners), 1);
  }
  static WintabPacketInput PacketOf(uint32_t serial) {
    return WintabPacketInput{WintabInRangeStatus, static_cast<uint16_t>(serial % 50000),
                             static_cast<uint16_t>(serial % 30000), static_cast<uint16_t>(serial % 8192), 0, 0};
  }
  void Write(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) WriteDrawPacket(*map, PacketOf(map->WriteSerial));
  }
  static ::testing::AssertionResult Whole(const Fields& p) {
    const uint32_t s = p.Serial;
    const uint32_t change = s % 8192 - (s - 1) % 8192;
    if (p.X == s % 50000 && p.Y == 30000 - s % 30000 && p.PressureChange == change) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "packet " << s << " mixed: x " << p.X << ", y " << p.Y
                                         << ", pressure change " << p.PressureChange;
  }
  PacketQueue Queue() { return PacketQueue(*map, 1, 0, 8); }
  void Behind(uint32_t packets) { map->ReadSerial[1] = LoadWriteSerial(*map) - packets; }

  std::unique_ptr<DrawProtocolMap> map = test::NewSectionImage();
  GoneOwners owners;
  Fields got[16] = {};
};

TEST_F(LaggingReaderTest, NeverTakesTheSlotBeingWritten) {
  Write(3000);
  // The service has begun packet 3000 in the slot of packet 2000: only its
  // x is written so far.
  map->PacketRing[RingSlotOf(3000)].PacketX = 3000;

  Behind(3000);
  ASSERT_EQ(Queue().PacketsGet(4, reinterpret_cast<uint8_t*>(got), 0, true), 4);
  EXPECT_EQ(got[0].Serial, 2002u);  // 2001 is built with the half-written slot
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Whole(got[i]));

  // By serial: a packet the ring no longer holds whole is not returned.
  EXPECT_FALSE(Queue().Packet(2000, reinterpret_cast<uint8_t*>(got)));
  EXPECT_FALSE(Queue().Packet(2001, reinterpret_cast<uint8_t*>(got)));
  ASSERT_TRUE(Queue().Packet(2002, reinterpret_cast<uint8_t*>(got)));
  EXPECT_TRUE(Whole(got[0]));
  int copied = 0;
  Behind(3000);
  EXPECT_EQ(Queue().DataGet(2000, 2003, 4, reinterpret_cast<uint8_t*>(got), &copied, false), 4);
  EXPECT_EQ(copied, 0);  // the range starts with packets gone
}

TEST_F(LaggingReaderTest, RacingTheWriterTakesOnlyWholePackets) {
  Write(5000);
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    while (!stop.load(std::memory_order_relaxed)) Write(1);
  });
  uint32_t taken = 0;
  uint32_t torn = 0;
  for (int round = 0; round < 20000 && torn < 10; ++round) {
    // Catching up from far behind starts at the oldest packets, the ones
    // the writer is about to overwrite.
    Behind(5000);
    const int n = Queue().PacketsGet(4, reinterpret_cast<uint8_t*>(got), 0, false);
    for (int i = 0; i < n; ++i) {
      ++taken;
      torn += Whole(got[i]) ? 0 : 1;
      // In order; packets overwritten while they were copied are skipped.
      if (i > 0) EXPECT_GT(got[i].Serial, got[i - 1].Serial);
    }
    const uint32_t oldest = LoadWriteSerial(*map) - kWholePackets;
    Behind(5000);
    if (Queue().Packet(oldest, reinterpret_cast<uint8_t*>(got))) {
      ++taken;
      torn += Whole(got[0]) ? 0 : 1;
    }
  }
  stop = true;
  writer.join();
  EXPECT_EQ(torn, 0u) << "of " << taken << " packets taken";
  EXPECT_GT(taken, 0u);
}

}  // namespace
}  // namespace corv::wintab
