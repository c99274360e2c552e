/*
 * Turns one raw input record into changes of the tablet's pen state and calls on the sink. Byte 0
 * picks a handler; key and dial input is narrowed to an index and an argument and ends in Run,
 * while pen input is stored in the state first and then handed to the pen tail, which works from
 * that state. While a work-area capture is active, pen input feeds the capture alone and the pen
 * tail does not run. A Decoder exists for a single record, so whatever must last from one report
 * to the next, such as held keys, the selected dial and tip-seen flags, lives in PenState.
 */
#include "service/pen/core/ReportDecoder.h"

#include "service/pen/core/PenTail.h"

namespace corv {

namespace {

constexpr uint8_t kTipBit = 0x01;
constexpr uint32_t kDialKeyBit = 1u << 16;
// Key bitmaps are at most 24 bits wide, so no index past 31 can match.
constexpr uint32_t kMaxKeyBit = 32;

// Little-endian: the bytes E0 01 give 0x01E0, that is 480.
uint16_t U16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }
uint32_t U24(const uint8_t* b) { return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16); }

// Device quirks of the express keys, by vendor and product.
constexpr uint16_t kAnyVendor = 0;
struct KeyQuirk {
  uint16_t VendorId;     // kAnyVendor: the product id alone decides
  uint16_t ProductId;
  uint8_t BitmapShift;   // the bitmap starts one bit up
  bool NoExpressKeys;    // the model's key reports are not express keys
  bool DialSelectKeys;   // with a dial, keys 0x40 and 0x80 also select dial 0 and dial 1
};
// The product ids differ from row to row, so at most one row applies to a device.
constexpr KeyQuirk kKeyQuirks[] = {
    {0x6A1D, 0x0005, 1, false, false},
    {0x6A1D, 0x1005, 0, true, false},
    {kAnyVendor, 0x0007, 0, false, true},
};

class Decoder {
 public:
  Decoder(PenContext& tablet, const PenEnvironment& env, ReportSink& sink)
      : t_(tablet), p_(tablet.Pen), d_(tablet.Device), env_(env), sink_(sink) {}

  void Decode(const uint8_t* r) {
    switch (r[0]) {
      case 2: Report2(r); break;
      case 7: Report7(r); break;
      case 9: Report9(r); break;
      default: break;
    }
  }

 private:
  void Run(KeyCategory category, uint32_t index, int32_t argument) {
    sink_.RunKey({category, index, argument, false});
  }

  // Hotkeys match by equality, so a bitmap with two bits set, such as 0x03, runs no hotkey. With a
  // shift of 1, a reported 0x02 becomes 0x01 and runs hotkey 0.
  void KeyDispatch(uint32_t bitmap, int32_t argument) {
    uint32_t hotkeys = d_.HotkeyCount;
    for (const KeyQuirk& q : kKeyQuirks) {
      if ((q.VendorId != kAnyVendor && q.VendorId != d_.VendorId) || q.ProductId != d_.ProductId) continue;
      // Selecting a dial does not use the key up: 0x40 still runs hotkey 6 below if the device has
      // that many.
      if (q.DialSelectKeys && d_.DialCount != 0) {  // on the bitmap as reported
        if (bitmap == 0x40) p_.DialSelect = 0;
        if (bitmap == 0x80) p_.DialSelect = 1;
      }
      bitmap >>= q.BitmapShift;
      if (q.NoExpressKeys) hotkeys = 0;  // as the query counted them
    }
    // The bound of 32 also keeps the shift defined, since shifting a 32-bit value by 32 is not.
    for (uint32_t i = 0; i < hotkeys && i < kMaxKeyBit; ++i) {
      if (bitmap == (1u << i)) Run(KeyCategory::Hotkey, i, argument);
    }
    // The dial key takes the index after the last hotkey: with 8 hotkeys (0 to 7) it runs as
    // hotkey 8.
    if (d_.DialCount != 0 && (bitmap & kDialKeyBit)) Run(KeyCategory::Hotkey, hotkeys, argument);
  }

  void DialDispatch(int32_t direction) {
    if (p_.DialSelect <= 1) Run(KeyCategory::Dial, p_.DialSelect, direction);
  }

  void RecordCapturePoint(int32_t x, int32_t y) {
    p_.Capture.Record(x, y);
    sink_.CapturePointTaken();
  }

  // Stores a decoded position, unless it lies beyond the tablet. A report of
  // leaving range goes on whatever its position: the pen tail ends the
  // stroke where the pen last was.
  void PenPosition(uint32_t x, uint32_t y) {
    // Reads PenStatus, so callers must store the new status before calling. A position equal to
    // MaxX or MaxY still counts as on the tablet.
    if ((x > d_.MaxX || y > d_.MaxY) && p_.PenStatus != d_.OutOfRangeStatus) return;
    p_.PenX = x;
    p_.PenY = y;
    RunPenTail(t_, env_, sink_);
  }

  void Report2(const uint8_t* r) {
    const uint8_t kind = r[1];
    if (kind == 0x80) {
      const uint8_t key = ReverseKeyBits(r[2]);
      // The release report carries no key, only zero. The pressed key is therefore remembered and
      // run again with argument 0, then cleared so that a further zero report runs nothing.
      if (r[2] != 0) {
        p_.HeldKeyByte2 = key;
        KeyDispatch(key, 1);
      } else if (p_.HeldKeyByte2 != 0) {
        KeyDispatch(p_.HeldKeyByte2, 0);
        p_.HeldKeyByte2 = 0;
      }
      return;
    }
    if (kind == 0x90) return;
    const uint16_t x = U16(r + 2), y = U16(r + 4);
    if (p_.Capture.Active()) {
      // A point is taken when the tip lifts, not when it lands, so one tap records one point, at
      // the position of the first report without the tip bit.
      if (kind & kTipBit) {
        p_.CaptureTipSeen2 = 1;
      } else if (p_.CaptureTipSeen2) {
        RecordCapturePoint(x, y);
        p_.CaptureTipSeen2 = 0;
      }
      return;
    }
    // Forgets a tip seen in a capture that ended before the lift; otherwise the next capture could
    // record a point without a tap.
    p_.CaptureTipSeen2 = 0;
    p_.PenStatus = kind;
    p_.PenPressure = U16(r + 6);
    // Tilt is signed: the byte 0xF6 becomes -10.
    p_.PenTiltX = static_cast<int8_t>(r[8]);
    p_.PenTiltY = static_cast<int8_t>(r[9]);
    PenPosition(x, y);
  }

  void Report7(const uint8_t* r) {
    const uint8_t status = r[1];
    // Must come before the pen test below, because 0xE0 also has bit 0x80 set and would pass as a
    // pen status.
    if (status == 0xE0) {
      if (r[3] == 0x01) {
        if (r[4] != 0) {
          p_.HeldKeyBitmap = r[4];
          KeyDispatch(r[4], 1);
        } else {
          KeyDispatch(p_.HeldKeyBitmap, 0);
        }
      } else if (r[3] == 0x10 && r[4] != 0) {
        // This report names no dial, so dial 0 is selected. A value of 1 gives direction 1, and
        // other nonzero values give 0.
        p_.DialSelect = 0;
        DialDispatch(r[4] == 1 ? 1 : 0);
      }
      return;
    }
    if (!(status & 0x80)) return;
    const uint16_t x = U16(r + 2), y = U16(r + 4);
    if (p_.Capture.Active()) {
      // These tablets report the tap where the pen leaves range.
      if (status == d_.OutOfRangeStatus) RecordCapturePoint(x, y);
      return;
    }
    p_.PenStatus = status;
    p_.PenX = x;
    p_.PenY = y;
    p_.PenPressure = U16(r + 6);
    RunPenTail(t_, env_, sink_);
  }

  void Report9(const uint8_t* r) {
    switch (r[1]) {
      case 0x41: Pen9(r); break;
      case 0x42: Keys9(r); break;
      case 0x43: {
        // Only a one-hot byte changes the index (0x04 gives 2). With no bit set the previous index
        // stays, so the report runs the touch key last seen.
        for (uint8_t i = 0; i < 8; ++i) {
          if (r[3] == (1u << i)) p_.TouchIndex = i;
        }
        Run(KeyCategory::Touch, p_.TouchIndex, r[2]);
        break;
      }
      case 0x81: p_.DeviceMode = r[2]; break;
      default: break;
    }
  }

  void Pen9(const uint8_t* r) {
    const uint8_t status = r[2];
    uint32_t x, y;
    uint16_t pressure;
    const uint8_t* tilt;
    // Three-byte coordinates move pressure from bytes 7-8 to bytes 9-10, and tilt from byte 9 to
    // byte 11.
    if (d_.Use3ByteCoords) {
      x = U24(r + 3);
      y = U24(r + 6);
      pressure = U16(r + 9);
      tilt = r + 11;
    } else {
      x = U16(r + 3);
      y = U16(r + 5);
      pressure = U16(r + 7);
      tilt = r + 9;
    }
    if (p_.Capture.Active()) {
      if (status & kTipBit) {
        p_.CaptureTipSeen9 = 1;
      } else if (p_.CaptureTipSeen9) {
        RecordCapturePoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
        p_.CaptureTipSeen9 = 0;
      }
      return;
    }
    p_.CaptureTipSeen9 = 0;
    if (!(status & 0x80)) return;
    p_.PenStatus = status;
    p_.PenPressure = pressure;
    if (d_.HasTilt) {
      p_.PenTiltX = static_cast<int8_t>(tilt[0]);
      p_.PenTiltY = static_cast<int8_t>(tilt[1]);
    }
    PenPosition(x, y);
  }

  void Keys9(const uint8_t* r) {
    const uint32_t bitmap = U24(r + 4);
    switch (r[2]) {
      case 1:
        KeyDispatch(bitmap, r[3]);
        break;
      case 2:
        for (uint32_t i = 0; i < d_.SoftkeyCount && i < kMaxKeyBit; ++i) {
          if (bitmap == (1u << i)) Run(KeyCategory::Softkey, i, r[3]);
        }
        break;
      // Byte 4 encodes dial and direction together: 3 is dial 1 with direction 0. Other values
      // keep the selected dial. The selection is stored even when byte 3 is zero and no dial
      // function runs.
      case 3: {
        int32_t direction = 1;
        switch (r[4]) {
          case 1: p_.DialSelect = 0; direction = 0; break;
          case 2: p_.DialSelect = 0; direction = 1; break;
          case 3: p_.DialSelect = 1; direction = 0; break;
          case 4: p_.DialSelect = 1; direction = 1; break;
          default: break;
        }
        if (r[3] != 0) DialDispatch(direction);
        break;
      }
      default:
        break;
    }
  }

  PenContext& t_;
  PenState& p_;
  const DeviceDescription& d_;
  const PenEnvironment& env_;
  ReportSink& sink_;
};

}  // namespace

uint8_t ReverseKeyBits(uint8_t value) {
  switch (value) {
    case 0x01: return 0x80;
    case 0x02: return 0x40;
    case 0x04: return 0x20;
    case 0x08: return 0x10;
    case 0x10: return 0x08;
    case 0x20: return 0x04;
    case 0x40: return 0x02;
    case 0x80: return 0x01;
    default: return value;
  }
}

// The handlers do no length checks and rely on the fixed 16 bytes. The furthest byte they read is
// 12, the second tilt byte of the layout with 3-byte coordinates.
void DecodeReport(PenContext& tablet, const PenEnvironment& env, ReportSink& sink,
                  const uint8_t (&report)[kReportRecordSize]) {
  Decoder(tablet, env, sink).Decode(report);
}

}  // namespace corv
