/*
 * Turns one settings message into at most one reply. HandleRequest copies the message into a
 * zero-padded buffer and checks its framing, then Dispatch looks the command up in kCommands,
 * which ties it to a least body size, a reply shape and a handler. Handlers resolve the tablet
 * through the host, change scalar settings directly and touch profiles under the tablet's profile
 * lock. The key categories share one get, one set and one reset function, steered by a
 * CategoryShape. No state is kept here between requests: what lasts lives behind the host.
 */
#include "service/link/core/SettingsRequestHandler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "service/link/core/SettingsRecords.h"
#include "shared/core/ServiceMessages.h"
#include "shared/core/WireText.h"

namespace corv {
namespace {

constexpr size_t kHeaderSize = sizeof(wire::SettingsMessageHeader);
// Body room of the largest message. The static_asserts further down hold the limits of the
// variable blocks against it.
constexpr size_t kBodyMax = kSettingsMessageMax - kHeaderSize;
constexpr size_t kHandleSize = sizeof(uint64_t);

// Copies instead of casting the pointer, because records lie at arbitrary offsets in the message
// and may not be aligned for T. T must be trivially copyable, and sizeof(T) bytes must be readable
// at the source.
template <typename T>
T Load(const uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof(value));
  return value;
}

// The counterpart of Load, with the same need for a trivially copyable T. The caller provides
// sizeof(T) bytes of room at the destination.
template <typename T>
void Store(uint8_t* bytes, const T& value) {
  std::memcpy(bytes, &value, sizeof(value));
}

// The request as the handlers read it: a zero-padded copy, so a field that a
// short request does not carry reads as zero. `framed` tells whether the
// header's Length matched the bytes received.
struct Request {
  uint16_t command = 0;
  // Points into HandleRequest's local buffer, so it must not be kept after the handler returns.
  // The buffer is readable up to kBodyMax bytes whatever bodyLength says.
  const uint8_t* body = nullptr;
  // Bytes received behind the header, without the zero padding.
  size_t bodyLength = 0;
  bool framed = false;

  // Whether the request is well-formed and carries at least `size` body bytes.
  bool Carries(size_t size) const { return framed && bodyLength >= size; }
  // Does not check the length: with a short body the missing bytes read as zero. Test
  // Carries(kHandleSize) before resolving the result; echoing it in an empty reply needs no test.
  uint64_t Handle() const { return Load<uint64_t>(body); }
};

// Starts a reply of `bodyLength` zeroed body bytes and returns the body.
uint8_t* BeginReply(SettingsReply& reply, uint16_t command, size_t bodyLength) {
  if (bodyLength > kBodyMax) bodyLength = kBodyMax;  // callers never ask for more
  // Length counts the header as well, the same convention that HandleRequest checks on incoming
  // messages.
  reply.Length = kHeaderSize + bodyLength;
  // The pipe server uses one reply object for request after request, so bytes of an earlier reply
  // have to be wiped. Handlers rely on this too: room they do not fill goes out as zero.
  std::memset(reply.Bytes, 0, reply.Length);
  wire::SettingsMessageHeader header{static_cast<uint16_t>(reply.Length), command};
  Store(reply.Bytes, header);
  return reply.Bytes + kHeaderSize;
}

// Record must not be larger than kBodyMax, because Store copies the whole record regardless of the
// length BeginReply settled on.
template <typename Record>
void ReplyRecord(SettingsReply& reply, uint16_t command, const Record& record) {
  Store(BeginReply(reply, command, sizeof(Record)), record);
}

// Gives null both for a badly framed or short request and for an unknown handle, so handlers cover
// these cases with one test. The handle is read from the first eight body bytes; a request record
// used with this function must therefore begin with it.
SettingsLinkTablet* Resolve(SettingsLinkHost& host, const Request& request) {
  if (!request.Carries(kHandleSize)) return nullptr;
  return host.ResolveTabletHandle(request.Handle());
}

// --- fixed records -------------------------------------------------------

// Models that report a generic name, with the name the user knows them by.
struct ModelName {
  uint16_t VendorId;
  uint16_t ProductId;
  const char* Name;
};
// A row applies when vendor and product both match. The name it gives replaces whatever name the
// device description holds.
constexpr ModelName kModelNames[] = {
    {0x6A1D, 0x1002, "MDL34"},
};

// Not a pure read: for a listed model the new name is written into the device description itself,
// so later readers of the description see it as well.
wire::TabletInfo FillTabletInfo(SettingsLinkTablet& tablet) {
  DeviceDescription& device = tablet.Device();
  for (const ModelName& model : kModelNames) {
    if (model.VendorId != device.VendorId || model.ProductId != device.ProductId) continue;
    // Clearing first leaves no tail of a longer earlier name. The copy stops one byte before the
    // end of the field, which keeps a terminating zero: "MDL34" fills bytes 0 to 4 and byte 5
    // stays zero.
    std::memset(device.ModelName, 0, sizeof(device.ModelName));
    std::memcpy(device.ModelName, model.Name, std::min(std::strlen(model.Name), sizeof(device.ModelName) - 1));
  }
  wire::TabletInfo info{};
  info.VendorId = device.VendorId;
  info.ProductId = device.ProductId;
  // Stops at the terminator or at the end of the reply field, whichever comes first. A name that
  // fills the whole field is sent without a terminator.
  for (size_t i = 0; i < sizeof(info.ModelName) && device.ModelName[i] != 0; ++i) {
    info.ModelName[i] = device.ModelName[i];
  }
  return info;
}

wire::TabletCoreInfo FillCoreInfo(SettingsLinkTablet& tablet) {
  const DeviceDescription& device = tablet.Device();
  wire::TabletCoreInfo info{};
  info.InfoByte = device.InfoByte;
  info.MaxX = device.MaxX;
  info.MaxY = device.MaxY;
  // The record has 16 bits for the pressure range; the cast keeps the low 16 bits of the device's
  // value.
  info.MaxPressure = static_cast<uint16_t>(device.MaxPressure);
  info.Resolution = device.Resolution;
  info.HotkeyCount = device.HotkeyCount;
  info.SoftkeyCount = device.SoftkeyCount;
  info.DialCount = device.DialCount;
  info.TouchCount = device.TouchCount;
  info.PenDisplay = device.IsPenDisplay ? 1 : 0;
  info.FirmwareVersion = device.FirmwareVersion;
  return info;
}

wire::PenInfoRecord FillPenInfo(SettingsLinkTablet& tablet) {
  return PenInfoRecordOf(tablet.Settings());
}

// Serves a client's set request and a restored default alike. These are scalar settings, so the
// profile lock is not needed; the report path sees the change once the host publishes its copy
// after the request.
void ApplyPenInfo(SettingsLinkTablet& tablet, const wire::PenInfoRecord& record) {
  TabletSettings& s = tablet.Settings();
  s.PressureLeft = record.PressureLeft;
  s.PressureMiddleX = record.PressureMiddleX;
  s.PressureMiddleY = record.PressureMiddleY;
  s.PressureRight = record.PressureRight;
}

wire::WorkAreaRecord FillWorkArea(SettingsLinkTablet& tablet) {
  return WorkAreaRecordOf(tablet.Settings());
}

// The fields are stored before UpdateScreenMap is called, because the mapping has to be resolved
// from the new work area. With the order reversed it would still reflect the old one.
void ApplyWorkArea(SettingsLinkTablet& tablet, const wire::WorkAreaRecord& record) {
  TabletSettings& s = tablet.Settings();
  s.WorkLeft = record.left;
  s.WorkTop = record.top;
  s.WorkRight = record.right;
  s.WorkBottom = record.bottom;
  s.WorkOrientation = record.WorkOrientation;
  s.TabletWorkMode = record.TabletWorkMode;
  s.WindowsInk = record.WindowsInk;
  s.MouseRate = record.MouseRate;
  // Also gives a pen display its whole surface.
  tablet.UpdateScreenMap();
}

wire::ScreenMapRecord FillScreenMap(SettingsLinkTablet& tablet) {
  return ScreenMapRecordOf(tablet.Device(), tablet.Settings());
}

// The monitor number and name in the record are not applied, since they belong to the device and
// not to the settings. The host is needed just for the console line. Unlike ApplyWorkArea, this
// does not ask the tablet to resolve its mapping.
void ApplyScreenMap(SettingsLinkHost& host, SettingsLinkTablet& tablet,
                    const wire::ScreenMapRecord& record) {
  TabletSettings& s = tablet.Settings();
  s.m_MonitorId = record.ScreenId;
  s.m_MonitorLeft = record.left;
  s.m_MonitorTop = record.top;
  s.m_MonitorRight = record.right;
  s.m_MonitorBottom = record.bottom;
  s.AntiAliasing = record.AntiAliasing;
  // The fixed text takes 103 characters and five 32-bit numbers at most 11 each, so the longest
  // line is 158 characters plus the terminator. A longer format would be cut by snprintf, not
  // overrun the array.
  char line[200];
  std::snprintf(line, sizeof(line),
                "SetUserSettingScreenMapInfo m_MonitorId:%d,m_MonitorLeft:%d,m_MonitorTop:%d,"
                "m_MonitorRight:%d,m_MonitorBottom:%d\n",
                static_cast<int>(record.ScreenId), static_cast<int>(record.left),
                static_cast<int>(record.top), static_cast<int>(record.right),
                static_cast<int>(record.bottom));
  host.Print(line);
}

// --- key categories ------------------------------------------------------

struct CategoryShape {
  KeyCategory category;
  // Distance in bytes from one element to the next in a message, for requests and replies alike.
  size_t elementSize;
  uint32_t maxElements;       // what fits one message
  size_t recordsPerElement;   // a dial group holds the four modes of one dial
};

// ForCategory takes these objects as reference template arguments, which works because they are
// constants with static storage. Each one steers the get, set and reset of its category.
constexpr CategoryShape kPenButtons{KeyCategory::PenButton, sizeof(wire::KeyFunction),
                                    kMaxKeyFunctions, 1};
constexpr CategoryShape kHotkeys{KeyCategory::Hotkey, sizeof(wire::KeyFunction), kMaxKeyFunctions, 1};
constexpr CategoryShape kSoftkeys{KeyCategory::Softkey, sizeof(wire::KeyFunction), kMaxKeyFunctions, 1};
// One element is a group of four records, while the profile keeps a flat list. A list of 9 records
// counts as 2 whole groups, and the ninth record is not sent.
constexpr CategoryShape kDials{KeyCategory::Dial, sizeof(wire::DialFunctionGroup), kMaxDialGroups, 4};
constexpr CategoryShape kTouch{KeyCategory::Touch, sizeof(wire::TouchFunction), kMaxTouchFunctions, 1};

constexpr size_t kFunctionHeaderSize = sizeof(wire::FunctionArrayHeader);
// With these bounds a full block of each element type fits the body, so the cap in BeginReply
// cannot shorten a category reply while its elements are still being written.
static_assert(kFunctionHeaderSize + kMaxKeyFunctions * sizeof(wire::KeyFunction) <= kBodyMax);
static_assert(kFunctionHeaderSize + kMaxDialGroups * sizeof(wire::DialFunctionGroup) <= kBodyMax);
static_assert(kFunctionHeaderSize + kMaxTouchFunctions * sizeof(wire::TouchFunction) <= kBodyMax);

// Fills one wire function by field offsets. A touch name is not part of this layout; WriteElement
// places it in the enclosing touch record.
void WriteKeyFunction(uint8_t* out, const KeyFunction& function) {
  // The signed code travels as its unsigned bit pattern: -1 goes out as 0xFFFFFFFF, and
  // ReadKeyFunction turns it back into -1.
  Store(out + offsetof(wire::KeyFunction, FunctionCode), static_cast<uint32_t>(function.FunctionCode));
  WriteWireText(out + offsetof(wire::KeyFunction, KeyStroke), kKeyStrokeUnits, function.KeyStroke);
  WriteWireText(out + offsetof(wire::KeyFunction, AppPath), kAppPathUnits, function.AppPath);
}

// Leaves TouchName unset, since the wire function does not carry one. ReadElement adds it for
// touch elements.
KeyFunction ReadKeyFunction(const uint8_t* in) {
  KeyFunction function;
  function.FunctionCode =
      static_cast<int32_t>(Load<uint32_t>(in + offsetof(wire::KeyFunction, FunctionCode)));
  function.KeyStroke = ReadWireText(in + offsetof(wire::KeyFunction, KeyStroke), kKeyStrokeUnits);
  function.AppPath = ReadWireText(in + offsetof(wire::KeyFunction, AppPath), kAppPathUnits);
  return function;
}

// Writes element `index` of a category from the profile's records.
void WriteElement(uint8_t* out, const CategoryShape& shape, const std::vector<KeyFunction>& records,
                  size_t index) {
  // Maps a wire element to its place in the flat list: dial group 2 starts at record 8 and covers
  // records 8 to 11. The caller passes only indices of whole elements, so the accesses below stay
  // inside the list.
  const size_t first = index * shape.recordsPerElement;
  if (shape.category == KeyCategory::Touch) {
    WriteWireText(out + offsetof(wire::TouchFunction, TouchName), kTouchNameUnits,
                  records[first].TouchName);
    WriteKeyFunction(out + offsetof(wire::TouchFunction, Function), records[first]);
    return;
  }
  // Runs once for single-record categories. For a dial it lays the four modes next to each other,
  // which is the layout ReadElement expects.
  for (size_t m = 0; m < shape.recordsPerElement; ++m) {
    WriteKeyFunction(out + m * sizeof(wire::KeyFunction), records[first + m]);
  }
}

// Appends the records of one element of a block.
void ReadElement(const uint8_t* in, const CategoryShape& shape, std::vector<KeyFunction>& records) {
  if (shape.category == KeyCategory::Touch) {
    KeyFunction function = ReadKeyFunction(in + offsetof(wire::TouchFunction, Function));
    function.TouchName = ReadWireText(in + offsetof(wire::TouchFunction, TouchName), kTouchNameUnits);
    records.push_back(std::move(function));
    return;
  }
  // Appending in mode order keeps the rule that mode m of dial d is record d * 4 + m. WriteElement
  // and the dial reset depend on it.
  for (size_t m = 0; m < shape.recordsPerElement; ++m) {
    records.push_back(ReadKeyFunction(in + m * sizeof(wire::KeyFunction)));
  }
}

// An index beyond the list gives null, which callers treat as nothing to read or change. The
// pointer refers into the profile list and dies when SetAppList replaces that list, so hold the
// profile lock from this call to the last use.
ApplicationProfile* FindProfile(SettingsLinkTablet& tablet, uint32_t index) {
  ProfileList& profiles = tablet.Profiles();
  return index < profiles.size() ? &profiles[index] : nullptr;
}

// Replies a FunctionArrayBlock: the request's handle and profile index, then
// the whole elements of the category that fit `roomElements` (the reply's
// element room; unused room stays zero). Call with the profile lock held.
void ReplyCategory(SettingsReply& reply, uint16_t command, const CategoryShape& shape,
                   uint64_t handle, uint32_t profileIndex, const ApplicationProfile* profile,
                   size_t roomElements) {
  uint8_t* body = BeginReply(reply, command, kFunctionHeaderSize + roomElements * shape.elementSize);
  uint32_t count = 0;
  if (profile != nullptr) {
    const std::vector<KeyFunction>& records = profile->List(shape.category);
    // The division drops an incomplete group at the end of the list. With 6 dial records and room
    // for 3 groups, whole is 1: the reply has space for three groups, its count says 1 and the
    // other two are zero.
    size_t whole = records.size() / shape.recordsPerElement;
    count = static_cast<uint32_t>(whole < roomElements ? whole : roomElements);
    for (uint32_t i = 0; i < count; ++i) {
      WriteElement(body + kFunctionHeaderSize + i * shape.elementSize, shape, records, i);
    }
  }
  // Written after the elements because the count is settled only once the list has been measured.
  // A null profile leaves it at 0, while handle and index are still echoed.
  wire::FunctionArrayHeader header{handle, profileIndex, count};
  Store(body, header);
}

// The elements of the category that a get replies: all whole elements, at
// most what one message holds.
size_t ElementsToReply(const CategoryShape& shape, const ApplicationProfile* profile) {
  // No profile means no element room: the reply is then the block header alone.
  if (profile == nullptr) return 0;
  size_t whole = profile->List(shape.category).size() / shape.recordsPerElement;
  return whole < shape.maxElements ? whole : shape.maxElements;
}

RequestOutcome GetCategory(SettingsLinkHost& host, const Request& request, SettingsReply& reply,
                           const CategoryShape& shape) {
  const bool wellFormed = request.Carries(kFunctionHeaderSize);
  // Loading before the check is possible because the body is zero-padded. The empty reply echoes
  // the handle and index from here, even when the request was too short to be resolved.
  auto header = Load<wire::FunctionArrayHeader>(request.body);
  SettingsLinkTablet* tablet = wellFormed ? host.ResolveTabletHandle(header.TabletHandle) : nullptr;
  if (tablet == nullptr) {
    ReplyCategory(reply, request.command, shape, header.TabletHandle, header.ProfileIndex, nullptr, 0);
  } else {
    // One lock spans the lookup, the measuring and the copying. If it were released in between,
    // the list could differ from the room computed for it.
    std::lock_guard<std::mutex> lock(tablet->ProfileLock());
    const ApplicationProfile* profile = FindProfile(*tablet, header.ProfileIndex);
    ReplyCategory(reply, request.command, shape, header.TabletHandle, header.ProfileIndex, profile,
                  ElementsToReply(shape, profile));
  }
  return RequestOutcome::Served;
}

// Replaces the whole list of one category in one profile. Records cannot be added or changed
// singly: a block with zero elements empties the list.
RequestOutcome SetCategory(SettingsLinkHost& host, const Request& request, SettingsReply&,
                           const CategoryShape& shape) {
  if (!request.Carries(kFunctionHeaderSize)) return RequestOutcome::Malformed;
  auto header = Load<wire::FunctionArrayHeader>(request.body);
  // The count is limited first, which keeps the product in the second test small. The length must
  // then match exactly: a count of 2 needs the header plus two elements, and a byte more or less
  // makes the request Malformed before anything is changed.
  if (header.ElementCount > shape.maxElements ||
      request.bodyLength != kFunctionHeaderSize + header.ElementCount * shape.elementSize) {
    return RequestOutcome::Malformed;
  }
  SettingsLinkTablet* tablet = host.ResolveTabletHandle(header.TabletHandle);
  // A well-formed request for an unknown tablet counts as Served, although nothing was changed.
  if (tablet == nullptr) return RequestOutcome::Served;

  // Decoded before the lock is taken, so the processing thread waits for a short move and not for
  // the conversion of all the texts.
  std::vector<KeyFunction> records;
  records.reserve(header.ElementCount * shape.recordsPerElement);
  for (uint32_t i = 0; i < header.ElementCount; ++i) {
    ReadElement(request.body + kFunctionHeaderSize + i * shape.elementSize, shape, records);
  }
  std::lock_guard<std::mutex> lock(tablet->ProfileLock());
  // A profile index outside the list drops the decoded records, and the outcome is still Served.
  if (ApplicationProfile* profile = FindProfile(*tablet, header.ProfileIndex)) {
    profile->List(shape.category) = std::move(records);
  }
  return RequestOutcome::Served;
}

// Restores one record (ResetItem) or all records (-1) of a category from the
// default profile and replies the whole category. A record for which the
// default file holds no element keeps its function.
RequestOutcome ResetCategory(SettingsLinkHost& host, const Request& request, SettingsReply& reply,
                             const CategoryShape& shape) {
  // As in GetCategory, a request that is too short or names no known tablet still gets a block
  // header with count 0, because the client waits for a reply.
  const bool wellFormed = request.Carries(sizeof(wire::ResetFunctionRequest));
  auto reset = Load<wire::ResetFunctionRequest>(request.body);
  SettingsLinkTablet* tablet = wellFormed ? host.ResolveTabletHandle(reset.TabletHandle) : nullptr;
  if (tablet == nullptr) {
    ReplyCategory(reply, request.command, shape, reset.TabletHandle, reset.ProfileIndex, nullptr, 0);
    return RequestOutcome::Served;
  }

  // The records that the reply has room for, restored on a copy so that the
  // default file is read without holding the profile lock. Only this thread
  // changes the profiles, so the list is the same when the copy goes back.
  std::vector<KeyFunction> part;
  // Reply room in elements. It is fixed under the first lock and used again for the final reply,
  // so the copy and the reply cover the same elements.
  size_t room = 0;
  {
    std::lock_guard<std::mutex> lock(tablet->ProfileLock());
    ApplicationProfile* profile = FindProfile(*tablet, reset.ProfileIndex);
    if (profile == nullptr) {
      ReplyCategory(reply, request.command, shape, reset.TabletHandle, reset.ProfileIndex, nullptr, 0);
      return RequestOutcome::Served;
    }
    // The reply carries the tablet's dial count in groups whatever the
    // profile holds; other categories carry the profile's records.
    room = ElementsToReply(shape, profile);
    if (shape.category == KeyCategory::Dial) {
      room = tablet->Device().DialCount;
      if (room > shape.maxElements) room = shape.maxElements;
    }
    const std::vector<KeyFunction>& records = profile->List(shape.category);
    // Counted in records, not elements. With 2 dials room is 2 and usable is 8: of a list of 12
    // records the first 8 are copied, and the last 4 are neither restored nor replied.
    const size_t usable = room * shape.recordsPerElement;
    part.assign(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(
                                                      records.size() < usable ? records.size() : usable));
  }
  // ResetItem numbers single records, so a dial reset restores one mode of one dial: item 5 is
  // mode 1 of dial 1, both counted from 0. An index outside the copy restores nothing, yet the
  // current values are still replied.
  const bool names = reset.ResetItem == -1 ||
                     (reset.ResetItem >= 0 && static_cast<size_t>(reset.ResetItem) < part.size());
  const bool restored = names && !part.empty() && tablet->RestoreDefaultKeys(shape.category, reset.ResetItem, part);

  // The profile is looked up afresh because the earlier pointer was only good under the first
  // lock. The lock then stays held for the write-back and the reply, which therefore shows what
  // the profile now holds, restored or not.
  std::lock_guard<std::mutex> lock(tablet->ProfileLock());
  ApplicationProfile* profile = FindProfile(*tablet, reset.ProfileIndex);
  if (restored && profile != nullptr) {
    std::vector<KeyFunction>& records = profile->List(shape.category);
    // Copies into the existing list instead of replacing it, so records beyond the reply room keep
    // their functions.
    for (size_t i = 0; i < part.size() && i < records.size(); ++i) records[i] = part[i];
  }
  ReplyCategory(reply, request.command, shape, reset.TabletHandle, reset.ProfileIndex, profile, room);
  return RequestOutcome::Served;
}

// --- application profiles -----------------------------------------------

constexpr size_t kAppListHeaderSize = sizeof(wire::AppListHeader);
constexpr size_t kAppEntrySize = sizeof(wire::ApplicationEntry);
// A list with the full number of profiles fits one message, so the cap in BeginReply does not come
// into play in GetAppList.
static_assert(kAppListHeaderSize + kMaxAppProfiles * kAppEntrySize <= kBodyMax);

RequestOutcome GetAppList(SettingsLinkHost& host, const Request& request, SettingsReply& reply) {
  const bool wellFormed = request.Carries(kHandleSize);
  const uint64_t handle = request.Handle();
  SettingsLinkTablet* tablet = wellFormed ? host.ResolveTabletHandle(handle) : nullptr;
  if (tablet == nullptr) {
    // The echoed handle with a count of 0. The header is sent even here, so the client can parse
    // an empty list like a filled one.
    Store(BeginReply(reply, request.command, kAppListHeaderSize), wire::AppListHeader{handle, 0});
    return RequestOutcome::Served;
  }
  // Held until the last name is copied, since both the count and the texts come from the live
  // list.
  std::lock_guard<std::mutex> lock(tablet->ProfileLock());
  const ProfileList& profiles = tablet->Profiles();
  // Profiles beyond the limit are left out, and the count in the header is that of the entries
  // really sent.
  const uint32_t count = static_cast<uint32_t>(
      profiles.size() < kMaxAppProfiles ? profiles.size() : kMaxAppProfiles);
  uint8_t* body = BeginReply(reply, request.command, kAppListHeaderSize + count * kAppEntrySize);
  Store(body, wire::AppListHeader{handle, count});
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* entry = body + kAppListHeaderSize + i * kAppEntrySize;
    WriteWireText(entry + offsetof(wire::ApplicationEntry, Name), kAppNameUnits,
                  profiles[i].ApplicationName);
    WriteWireText(entry + offsetof(wire::ApplicationEntry, FullPath), kAppFullPathUnits,
                  profiles[i].ApplicationPath);
  }
  return RequestOutcome::Served;
}

// Replaces the whole profile list. A profile that keeps its name still loses its key functions, so
// the client has to send the categories of each profile again afterwards. A count of 0 leaves the
// tablet without profiles.
RequestOutcome SetAppList(SettingsLinkHost& host, const Request& request, SettingsReply&) {
  if (!request.Carries(kAppListHeaderSize)) return RequestOutcome::Malformed;
  auto header = Load<wire::AppListHeader>(request.body);
  // The same two tests as in SetCategory: the limit first, then an exact length. The array below
  // is sized from this count, so it must not be allocated earlier.
  if (header.AppCount > kMaxAppProfiles ||
      request.bodyLength != kAppListHeaderSize + header.AppCount * kAppEntrySize) {
    return RequestOutcome::Malformed;
  }
  SettingsLinkTablet* tablet = host.ResolveTabletHandle(header.TabletHandle);
  if (tablet == nullptr) return RequestOutcome::Served;

  // New profiles start with empty key lists; the client sends them next.
  ProfileList profiles(header.AppCount);
  for (uint32_t i = 0; i < header.AppCount; ++i) {
    const uint8_t* entry = request.body + kAppListHeaderSize + i * kAppEntrySize;
    profiles[i].ApplicationName =
        ReadWireText(entry + offsetof(wire::ApplicationEntry, Name), kAppNameUnits);
    profiles[i].ApplicationPath =
        ReadWireText(entry + offsetof(wire::ApplicationEntry, FullPath), kAppFullPathUnits);
  }
  // The new list is complete before the lock is taken, so the processing thread sees either the
  // old profiles or the new ones, not a half-filled list.
  std::lock_guard<std::mutex> lock(tablet->ProfileLock());
  tablet->Profiles() = std::move(profiles);
  return RequestOutcome::Served;
}

// --- tablet-independent reads ---------------------------------------------

RequestOutcome GetTabletHandle(SettingsLinkHost& host, const Request& request, SettingsReply& reply) {
  const bool wellFormed = request.Carries(kHandleSize);
  // Zero is the reply when the request is short, the index is out of range or the host has no
  // tablet at that place.
  uint64_t handle = 0;
  if (wellFormed) {
    // The low half of the index, as a signed number.
    const int32_t index = static_cast<int32_t>(static_cast<uint32_t>(request.Handle()));
    // The sign test matters because a low half of 0xFFFFFFFF becomes -1. The high half is ignored:
    // 0x100000002 asks for tablet 2.
    if (index >= 0 && index < host.TabletCount()) {
      if (SettingsLinkTablet* tablet = host.TabletAt(index)) handle = tablet->Handle();
    }
  }
  Store(BeginReply(reply, request.command, sizeof(uint64_t)), handle);
  return RequestOutcome::Served;
}

RequestOutcome GetMonitorRects(SettingsLinkHost& host, const Request& request, SettingsReply& reply) {
  // Number of whole rectangles that fit behind the list header in one message. It is both the
  // array size and the capacity told to the host.
  constexpr size_t kRoom = (kBodyMax - sizeof(wire::MonitorRectListHeader)) / sizeof(wire::WireRect);
  wire::WireRect rects[kRoom] = {};
  size_t count = 0;
  // The command has no body, so correct framing is the one condition. Otherwise the list stays
  // empty and the host is not asked.
  if (request.framed) {
    count = host.MonitorRects(rects, kRoom);
    // The host is meant to stay within the capacity; this bound keeps the copy below inside the
    // array even for a larger return value.
    if (count > kRoom) count = kRoom;
  }
  uint8_t* body = BeginReply(reply, request.command,
                             sizeof(wire::MonitorRectListHeader) + count * sizeof(wire::WireRect));
  Store(body, wire::MonitorRectListHeader{static_cast<uint32_t>(count)});
  std::memcpy(body + sizeof(wire::MonitorRectListHeader), rects, count * sizeof(wire::WireRect));
  return RequestOutcome::Served;
}

// --- one handler per command ------------------------------------------------
//
// A handler of a command with a reply always replies (an empty shape when the
// request names nothing); whether the request was long enough is judged by
// Dispatch from the table below. A handler returns Malformed only for what the
// table cannot know: a count that disagrees with the bytes or a limit exceeded.

using Handler = RequestOutcome (*)(SettingsLinkHost& host, const Request& request, SettingsReply& reply);

RequestOutcome GetTabletCount(SettingsLinkHost& host, const Request& request, SettingsReply& reply) {
  // The one reply without a header.
  const int count = request.framed ? host.TabletCount() : 0;
  // The count goes to the very start of the reply, where other replies have their header. A
  // negative count from the host is sent as 0.
  Store(reply.Bytes, static_cast<uint32_t>(count > 0 ? count : 0));
  reply.Length = sizeof(uint32_t);
  return RequestOutcome::Served;
}

// One handler of a key category: the category's get, set or reset.
template <RequestOutcome (*Serve)(SettingsLinkHost&, const Request&, SettingsReply&, const CategoryShape&),
          const CategoryShape& Shape>
RequestOutcome ForCategory(SettingsLinkHost& host, const Request& request, SettingsReply& reply) {
  // Both choices are template arguments, so each instance is an ordinary function that fits the
  // Handler type and can stand in the constant table.
  return Serve(host, request, reply, Shape);
}

// A get of one fixed record of the named tablet: zeros for an unknown tablet.
template <typename Record, Record (*Fill)(SettingsLinkTablet&)>
RequestOutcome GetRecord(SettingsLinkHost& host, const Request& request, SettingsReply& reply) {
  SettingsLinkTablet* tablet = Resolve(host, request);
  // The reply has the full record size with or without a tablet, so its length does not depend on
  // whether the handle was known.
  ReplyRecord(reply, request.command, tablet ? Fill(*tablet) : Record{});
  return RequestOutcome::Served;
}

// Computing the rectangles also replaces those kept for fine mode, so a badly framed request must
// not reach the host. It gets zero rectangles instead.
RequestOutcome GetFineModeRect(SettingsLinkHost& host, const Request& request, SettingsReply& reply) {
  ReplyRecord(reply, request.command, request.framed ? host.ComputeFineModeRects() : wire::FineModeRects{});
  return RequestOutcome::Served;
}

// Fetching the two taps is also what ends the capture, so this request belongs after
// BeginWorkAreaCapture. An unknown tablet gets its handle back with both points zero.
RequestOutcome GetCapturedWorkArea(SettingsLinkHost& host, const Request& request, SettingsReply& reply) {
  wire::CapturedAreaRecord record{};
  record.TabletHandle = request.Handle();
  if (SettingsLinkTablet* tablet = Resolve(host, request)) {
    tablet->EndWorkAreaCapture(record.FirstPoint, record.SecondPoint);
  }
  ReplyRecord(reply, request.command, record);
  return RequestOutcome::Served;
}

// Sets a flag that SetCalibration clears again. A client that begins a calibration therefore has
// to finish with that command, even when it has no new factors to store.
RequestOutcome BeginCalibration(SettingsLinkHost& host, const Request& request, SettingsReply&) {
  if (SettingsLinkTablet* tablet = Resolve(host, request)) tablet->Settings().CalibrationSuspended = 1;
  return RequestOutcome::Served;
}

RequestOutcome SaveUserSetting(SettingsLinkHost& host, const Request& request, SettingsReply&) {
  // The request has no reply to carry a failure: the console says so.
  if (SettingsLinkTablet* tablet = Resolve(host, request)) {
    if (!tablet->SaveSettings()) host.Print("SaveUserSetting: the settings file was not written\n");
  }
  return RequestOutcome::Served;
}

RequestOutcome SetTabletValue(SettingsLinkHost& host, const Request& request, SettingsReply&) {
  if (SettingsLinkTablet* tablet = Resolve(host, request)) {
    // The table asks for the complete block and the command has no reply, so Dispatch has already
    // turned away a request that ends before the value.
    tablet->Settings().TabletValue = Load<wire::SetTabletValueBlock>(request.body).TabletValue;
  }
  return RequestOutcome::Served;
}

// The request must carry the whole fixed block even for a short report: 3 report bytes still need
// a body of the full block size, with ReportLength set to 3.
RequestOutcome WriteTabletReport(SettingsLinkHost& host, const Request& request, SettingsReply&) {
  auto block = Load<wire::WriteTabletReportBlock>(request.body);
  // The length comes from the request while the bytes sit in a fixed array of the block, so the
  // limit is tested before the pair is handed on.
  if (block.ReportLength > kMaxWriteReportBytes) return RequestOutcome::Malformed;
  SettingsLinkTablet* tablet = Resolve(host, request);
  // A report of length 0 is accepted without a write to the tablet.
  if (tablet != nullptr && block.ReportLength > 0) tablet->WriteOutputReport(block.Report, block.ReportLength);
  return RequestOutcome::Served;
}

RequestOutcome ReloadUserSetting(SettingsLinkHost& host, const Request& request, SettingsReply&) {
  SettingsLinkTablet* tablet = Resolve(host, request);
  // A reload that could not load the file changed nothing: nothing to tell.
  if (tablet != nullptr && tablet->ReloadSettings()) host.PostToSettingsWindow(UserSettingReloaded, 0);
  return RequestOutcome::Served;
}

RequestOutcome SetPenInfo(SettingsLinkHost& host, const Request& request, SettingsReply&) {
  if (SettingsLinkTablet* tablet = Resolve(host, request)) {
    ApplyPenInfo(*tablet, Load<wire::PenInfoRecord>(request.body));
  }
  return RequestOutcome::Served;
}

RequestOutcome SetWorkArea(SettingsLinkHost& host, const Request& request, SettingsReply&) {
  if (SettingsLinkTablet* tablet = Resolve(host, request)) {
    ApplyWorkArea(*tablet, Load<wire::WorkAreaRecord>(request.body));
  }
  return RequestOutcome::Served;
}

RequestOutcome SetScreenMap(SettingsLinkHost& host, const Request& request, SettingsReply&) {
  if (SettingsLinkTablet* tablet = Resolve(host, request)) {
    ApplyScreenMap(host, *tablet, Load<wire::ScreenMapRecord>(request.body));
  }
  return RequestOutcome::Served;
}

RequestOutcome ResetPenInfo(SettingsLinkHost& host, const Request& request, SettingsReply& reply) {
  SettingsLinkTablet* tablet = Resolve(host, request);
  wire::PenInfoRecord record{};
  if (tablet != nullptr) {
    // Without a default in the file the curve in use stays and is replied.
    if (tablet->RestoreDefaultPenInfo(record)) ApplyPenInfo(*tablet, record);
    // Read back from the settings, so the reply shows what is in use whether or not a default was
    // found. An unknown tablet skips this and gets zeros.
    record = FillPenInfo(*tablet);
  }
  ReplyRecord(reply, request.command, record);
  return RequestOutcome::Served;
}

RequestOutcome ResetWorkArea(SettingsLinkHost& host, const Request& request, SettingsReply& reply) {
  SettingsLinkTablet* tablet = Resolve(host, request);
  wire::WorkAreaRecord record{};
  if (tablet != nullptr) {
    // Applying also resolves the screen mapping, which may itself touch the settings. That is why
    // the reply is filled from the settings afterwards and not from the default record.
    if (tablet->RestoreDefaultWorkArea(record)) ApplyWorkArea(*tablet, record);
    record = FillWorkArea(*tablet);  // as applied
  }
  ReplyRecord(reply, request.command, record);
  return RequestOutcome::Served;
}

RequestOutcome ResetScreenMap(SettingsLinkHost& host, const Request& request, SettingsReply& reply) {
  SettingsLinkTablet* tablet = Resolve(host, request);
  wire::ScreenMapRecord record{};
  if (tablet != nullptr) {
    // Here the restored record itself is the reply, so monitor number and name are those the
    // default reader supplied. Without a default the current map is sent instead.
    if (tablet->RestoreDefaultScreenMap(record)) {
      ApplyScreenMap(host, *tablet, record);
    } else {
      record = FillScreenMap(*tablet);
    }
    // The reader may have set a handle, while FillScreenMap leaves it at 0. Clearing it makes both
    // paths reply alike.
    record.TabletHandle = 0;
  }
  ReplyRecord(reply, request.command, record);
  return RequestOutcome::Served;
}

RequestOutcome ResetCalibration(SettingsLinkHost& host, const Request& request, SettingsReply&) {
  if (SettingsLinkTablet* tablet = Resolve(host, request)) {
    wire::CalibrationRecord record{};
    // Flag and factors are taken over together or not at all. In contrast to SetCalibration, a
    // default whose flag is 0 is applied too and so switches the calibration off. The suspension
    // flag is left as it is.
    if (tablet->RestoreDefaultCalibration(record)) {
      TabletSettings& s = tablet->Settings();
      s.bCalibrated = record.bCalibrated;
      s.kX = record.kX;
      s.kY = record.kY;
      s.kcLX = record.kcLX;
      s.kcLY = record.kcLY;
    }
  }
  return RequestOutcome::Served;
}

// Starts the recording that GetCapturedWorkArea ends and reads. There is no reply, so an unknown
// tablet is passed over silently.
RequestOutcome BeginWorkAreaCapture(SettingsLinkHost& host, const Request& request, SettingsReply&) {
  if (SettingsLinkTablet* tablet = Resolve(host, request)) tablet->BeginWorkAreaCapture();
  return RequestOutcome::Served;
}

RequestOutcome SetCalibration(SettingsLinkHost& host, const Request& request, SettingsReply&) {
  if (SettingsLinkTablet* tablet = Resolve(host, request)) {
    auto record = Load<wire::CalibrationRecord>(request.body);
    TabletSettings& s = tablet->Settings();
    // A flag of 0 means that there are no new factors: the previous flag and factors stay in use.
    // Any other value is stored as 1.
    if (record.bCalibrated != 0) {
      s.bCalibrated = 1;
      s.kX = record.kX;
      s.kY = record.kY;
      s.kcLX = record.kcLX;
      s.kcLY = record.kcLY;
    }
    // The suspension ends with or without new factors.
    s.CalibrationSuspended = 0;
  }
  return RequestOutcome::Served;
}

// --- the command table -------------------------------------------------------

struct CommandEntry {
  // Also what FindSettingsCommandShape hands out, so sizes and reply shapes are stated once for
  // handlers and outside callers.
  SettingsCommandShape shape;
  Handler handler;
};

using SC = SettingsCommand;
// Least body sizes for the table. For a set of a category this covers the header alone;
// SetCategory checks the elements behind it.
constexpr size_t kFunctionBlock = sizeof(wire::FunctionArrayHeader);
constexpr size_t kResetBlock = sizeof(wire::ResetFunctionRequest);

// In each row the first size is the least request body and the second the body of a Record reply,
// 0 for the other shapes. Rows with ReplyShape::None reach their handler only with a long enough
// body; handlers in the other rows also run for short requests and must cope with zero padding. A
// new command needs a row here, or Dispatch ignores it.
constexpr CommandEntry kCommands[] = {
    {{SC::GetTabletCount, 0, ReplyShape::Count, 0}, GetTabletCount},
    {{SC::GetTabletInfo, kHandleSize, ReplyShape::Record, sizeof(wire::TabletInfo)},
     GetRecord<wire::TabletInfo, FillTabletInfo>},
    {{SC::GetTabletCoreInfo, kHandleSize, ReplyShape::Record, sizeof(wire::TabletCoreInfo)},
     GetRecord<wire::TabletCoreInfo, FillCoreInfo>},
    {{SC::GetUserSettingPenInfo, kHandleSize, ReplyShape::Record, sizeof(wire::PenInfoRecord)},
     GetRecord<wire::PenInfoRecord, FillPenInfo>},
    {{SC::GetUserSettingWorkAreaInfo, kHandleSize, ReplyShape::Record, sizeof(wire::WorkAreaRecord)},
     GetRecord<wire::WorkAreaRecord, FillWorkArea>},
    {{SC::GetUserSettingScreenMapInfo, kHandleSize, ReplyShape::Record, sizeof(wire::ScreenMapRecord)},
     GetRecord<wire::ScreenMapRecord, FillScreenMap>},
    {{SC::GetTabletHandle, kHandleSize, ReplyShape::Record, sizeof(uint64_t)}, GetTabletHandle},
    {{SC::GetUserSettingAppList, kHandleSize, ReplyShape::Block, 0}, GetAppList},
    {{SC::GetUserSettingPenButtonData, kFunctionBlock, ReplyShape::Block, 0}, ForCategory<GetCategory, kPenButtons>},
    {{SC::GetUserSettingHotkeyData, kFunctionBlock, ReplyShape::Block, 0}, ForCategory<GetCategory, kHotkeys>},
    {{SC::GetUserSettingDialData, kFunctionBlock, ReplyShape::Block, 0}, ForCategory<GetCategory, kDials>},
    {{SC::GetUserSettingTouchData, kFunctionBlock, ReplyShape::Block, 0}, ForCategory<GetCategory, kTouch>},
    {{SC::GetUserSettingSoftkeyData, kFunctionBlock, ReplyShape::Block, 0}, ForCategory<GetCategory, kSoftkeys>},
    {{SC::GetMonitorRects, 0, ReplyShape::Block, 0}, GetMonitorRects},
    {{SC::GetFineModeRect, 0, ReplyShape::Record, sizeof(wire::FineModeRects)}, GetFineModeRect},
    {{SC::GetCapturedWorkArea, kHandleSize, ReplyShape::Record, sizeof(wire::CapturedAreaRecord)}, GetCapturedWorkArea},
    {{SC::BeginCalibration, kHandleSize, ReplyShape::None, 0}, BeginCalibration},
    {{SC::SaveUserSetting, kHandleSize, ReplyShape::None, 0}, SaveUserSetting},
    {{SC::SetTabletValue, sizeof(wire::SetTabletValueBlock), ReplyShape::None, 0}, SetTabletValue},
    {{SC::WriteTabletReport, sizeof(wire::WriteTabletReportBlock), ReplyShape::None, 0}, WriteTabletReport},
    {{SC::ReloadUserSetting, kHandleSize, ReplyShape::None, 0}, ReloadUserSetting},
    {{SC::SetUserSettingPenInfo, sizeof(wire::PenInfoRecord), ReplyShape::None, 0}, SetPenInfo},
    {{SC::SetUserSettingWorkAreaInfo, sizeof(wire::WorkAreaRecord), ReplyShape::None, 0}, SetWorkArea},
    {{SC::SetUserSettingScreenMapInfo, sizeof(wire::ScreenMapRecord), ReplyShape::None, 0}, SetScreenMap},
    {{SC::SetUserSettingAppList, kAppListHeaderSize, ReplyShape::None, 0}, SetAppList},
    {{SC::SetUserSettingPenButtonData, kFunctionBlock, ReplyShape::None, 0}, ForCategory<SetCategory, kPenButtons>},
    {{SC::SetUserSettingHotkeyData, kFunctionBlock, ReplyShape::None, 0}, ForCategory<SetCategory, kHotkeys>},
    {{SC::SetUserSettingDialData, kFunctionBlock, ReplyShape::None, 0}, ForCategory<SetCategory, kDials>},
    {{SC::SetUserSettingTouchData, kFunctionBlock, ReplyShape::None, 0}, ForCategory<SetCategory, kTouch>},
    {{SC::SetUserSettingSoftkeyData, kFunctionBlock, ReplyShape::None, 0}, ForCategory<SetCategory, kSoftkeys>},
    {{SC::ResetUserSettingPenInfo, kHandleSize, ReplyShape::Record, sizeof(wire::PenInfoRecord)}, ResetPenInfo},
    {{SC::ResetUserSettingWorkAreaInfo, kHandleSize, ReplyShape::Record, sizeof(wire::WorkAreaRecord)}, ResetWorkArea},
    {{SC::ResetUserSettingScreenMapInfo, kHandleSize, ReplyShape::Record, sizeof(wire::ScreenMapRecord)},
     ResetScreenMap},
    {{SC::ResetUserSettingCalibration, kHandleSize, ReplyShape::None, 0}, ResetCalibration},
    {{SC::ResetUserSettingPenButtonData, kResetBlock, ReplyShape::Block, 0}, ForCategory<ResetCategory, kPenButtons>},
    {{SC::ResetUserSettingHotkeyData, kResetBlock, ReplyShape::Block, 0}, ForCategory<ResetCategory, kHotkeys>},
    {{SC::ResetUserSettingDialData, kResetBlock, ReplyShape::Block, 0}, ForCategory<ResetCategory, kDials>},
    {{SC::ResetUserSettingTouchData, kResetBlock, ReplyShape::Block, 0}, ForCategory<ResetCategory, kTouch>},
    {{SC::ResetUserSettingSoftkeyData, kResetBlock, ReplyShape::Block, 0}, ForCategory<ResetCategory, kSoftkeys>},
    {{SC::BeginWorkAreaCapture, kHandleSize, ReplyShape::None, 0}, BeginWorkAreaCapture},
    {{SC::SetUserSettingCalibration, sizeof(wire::CalibrationRecord), ReplyShape::None, 0}, SetCalibration},
};

// A linear search that returns the first match, so a command should have one row. The entry is
// part of the constant table and stays valid.
const CommandEntry* FindCommand(uint16_t command) {
  for (const CommandEntry& entry : kCommands) {
    if (static_cast<uint16_t>(entry.shape.Command) == command) return &entry;
  }
  return nullptr;
}

// A request too short for its command changes nothing; a command with a reply
// still gets its reply (the empty shape) so the client never waits for ever.
RequestOutcome Dispatch(SettingsLinkHost& host, const Request& request, SettingsReply& reply) {
  const CommandEntry* entry = FindCommand(request.command);
  // An unknown command gets no reply: reply.Length is still the 0 that HandleRequest set.
  if (entry == nullptr) return RequestOutcome::Ignored;
  // For commands with a least size of 0 this still tests the framing.
  const bool carried = request.Carries(entry->shape.RequestSize);
  if (entry->shape.Reply == ReplyShape::None && !carried) return RequestOutcome::Malformed;
  const RequestOutcome outcome = entry->handler(host, request, reply);
  // The handler's own verdict counts only when the body was long enough. Malformed can thus come
  // with a filled reply, so whether there is something to send shows in reply.Length and not in
  // the outcome.
  return carried ? outcome : RequestOutcome::Malformed;
}

}  // namespace

// Null for an unknown command. Otherwise the pointer refers to the constant table, so the caller
// neither frees it nor has to copy it.
const SettingsCommandShape* FindSettingsCommandShape(uint16_t command) {
  const CommandEntry* entry = FindCommand(command);
  return entry != nullptr ? &entry->shape : nullptr;
}

RequestOutcome HandleRequest(const uint8_t* request, size_t length, SettingsLinkHost& host,
                             SettingsReply& reply) {
  // Zero stands for no reply. It is set before the first return, so a length left from the
  // previous request cannot be taken for an answer to this one.
  reply.Length = 0;
  // Without a complete header there is no command to look up. The test also keeps the subtraction
  // for bodyLength from wrapping below zero.
  if (request == nullptr || length < kHeaderSize) return RequestOutcome::Ignored;

  // Handlers read fixed records from a zero-padded copy; a short request
  // reads zeros, never bytes of an earlier message.
  static_assert(kSettingsMessageMax <= 0xFFFF, "Length is a u16");
  uint8_t buffer[kSettingsMessageMax] = {};
  // A message longer than the buffer is cut for reading, but it cannot pass as complete because
  // framed is judged from the original length.
  const size_t copied = length < sizeof(buffer) ? length : sizeof(buffer);
  std::memcpy(buffer, request, copied);
  const auto header = Load<wire::SettingsMessageHeader>(buffer);

  Request parsed;
  parsed.command = header.Command;
  parsed.body = buffer + kHeaderSize;
  parsed.bodyLength = copied - kHeaderSize;
  // Length in the header includes the header, so a request with an 8-byte body must state
  // kHeaderSize + 8. On a mismatch the command is still dispatched, but Carries fails for every
  // size and the handlers answer with their empty shape.
  parsed.framed = length <= kSettingsMessageMax && header.Length == length;
  return Dispatch(host, parsed, reply);
}

}  // namespace corv
