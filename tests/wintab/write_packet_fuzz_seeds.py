#!/usr/bin/python3
"""Writes the seeds of the Wintab packet fuzz target (PacketFuzz.cpp) into
tests/fuzz/corpus/wintab_packet_fuzz/. The files are committed; the corpus
also holds older seeds that this script does not write.

An input is the target's controls (32 bytes), a context record (212 bytes,
the first 172 of them for an 8-bit record) and the section image. Bytes left
out of a short input stay as the target sets them: a zeroed section with the
header written. Information seeds are the controls alone; queue seeds carry
the whole section with an open, enabled context and packets in the ring.

Run it again after changing the section layout or the target's input."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "fuzz", "corpus", "wintab_packet_fuzz"))

# Controls.Flags
WIDE, PEEK, CLIENT32 = 1, 2, 4

# Section layout (shared/core/DrawProtocol.h).
MAP_SIZE = 40120
SLOTS = 30
CONTEXT_W_SIZE = 212
CONTEXT_OPEN, CONTEXT_ENABLED, CONTEXT_WIDE = 11540, 11570, 11600
CONTEXT_OWNER = 11632
PACKET_RING, RING_SIZE, PACKET_SIZE = 11872, 1000, 28
READ_SERIAL, WRITE_SERIAL, PROXIMITY_SERIAL = 39872, 39992, 39996
assert PROXIMITY_SERIAL + 4 * SLOTS + 4 == MAP_SIZE

# Context record fields after the name, in order (each 32 bits).
FIELDS = ["lcOptions", "lcStatus", "lcLocks", "lcMsgBase", "lcDevice", "lcPktRate", "lcPktData", "lcPktMode",
          "lcMoveMask", "lcBtnDnMask", "lcBtnUpMask", "lcInOrgX", "lcInOrgY", "lcInOrgZ", "lcInExtX", "lcInExtY",
          "lcInExtZ", "lcOutOrgX", "lcOutOrgY", "lcOutOrgZ", "lcOutExtX", "lcOutExtY", "lcOutExtZ", "lcSensX",
          "lcSensY", "lcSensZ", "lcSysMode", "lcSysOrgX", "lcSysOrgY", "lcSysExtX", "lcSysExtY", "lcSysSensX",
          "lcSysSensY"]
assert len(FIELDS) * 4 == 132

# Packet-data bits.
PK_CONTEXT, PK_STATUS, PK_TIME, PK_CHANGED = 0x1, 0x2, 0x4, 0x8
PK_SERIAL_NUMBER, PK_BUTTONS, PK_X, PK_Y, PK_NORMAL_PRESSURE = 0x10, 0x40, 0x80, 0x100, 0x400
PK_ALL = 0x3FFF  # up to PK_ROTATION
PK_RELATIVE = PK_TIME | PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE

WTI_INTERFACE, WTI_STATUS, WTI_DEFCONTEXT, WTI_DEFSYSCTX = 1, 2, 3, 4
WTI_DEVICES, WTI_CURSORS, WTI_EXTENSIONS, WTI_DDCTXS, WTI_DSCTXS = 100, 200, 300, 400, 500

# A desktop of two monitors side by side, as the information queries take it
# (from Serial, Begin, End and QueueSize).
SCREEN = dict(serial=(-1920) & 0xFFFFFFFF, begin=0, end=3840, queue_size=1080)


def u32(v):
    return v & 0xFFFFFFFF


def controls(handle=0, flags=0, max_pkts=0, queue_size=0, serial=0, begin=0, end=0, category=0, index=0):
    return struct.pack("<BBHiiIIIII", handle, flags, 0, max_pkts, queue_size, u32(serial), u32(begin), u32(end),
                       category, index)


def record(wide, name="Seed", **fields):
    """A context record in the form the flag asks for, padded to the 212
    bytes the target always takes."""
    unknown = set(fields) - set(FIELDS)
    assert not unknown, unknown
    if wide:
        text = name.encode("utf-16-le").ljust(80, b"\0")
    else:
        text = name.encode("ascii").ljust(40, b"\0")
    body = b"".join(struct.pack("<I", u32(fields.get(f, 0))) for f in FIELDS)
    return (text + body).ljust(CONTEXT_W_SIZE, b"\0")


class Section:
    def __init__(self, extent_x=50000, extent_y=30000, pressure_max=8191, eraser=0):
        self.b = bytearray(MAP_SIZE)
        struct.pack_into("<III4sB", self.b, 0, extent_x, extent_y, pressure_max, bytes([0x20, 1, 2, 4]), eraser)

    def open(self, h, wide=False, enabled=1, owner=0x10000 + 2):
        self.b[CONTEXT_OPEN + h] = 1
        self.b[CONTEXT_ENABLED + h] = enabled
        self.b[CONTEXT_WIDE + h] = 1 if wide else 0
        struct.pack_into("<Q", self.b, CONTEXT_OWNER + 8 * h, owner)

    def serials(self, h, read, write, proximity):
        struct.pack_into("<I", self.b, READ_SERIAL + 4 * h, u32(read))
        struct.pack_into("<I", self.b, WRITE_SERIAL, u32(write))
        struct.pack_into("<I", self.b, PROXIMITY_SERIAL + 4 * h, u32(proximity))

    def packet(self, serial, status, x, y, pressure, azimuth=0, altitude=900):
        struct.pack_into("<7I", self.b, PACKET_RING + PACKET_SIZE * (u32(serial) % RING_SIZE), status, x, y,
                         pressure, azimuth, altitude, 0)

    def stroke(self, first, count, buttons=()):
        """A pen that enters range at serial first and moves right and down
        (wrapping at the extents) while pressing harder; buttons lists the
        serials with the tip button held."""
        for i in range(count):
            serial = u32(first + i)
            self.packet(serial, 0xA1 if serial in buttons else 0xA0, (10000 + 250 * i) % 50000,
                        (20000 - 150 * i) % 30000, 0 if i == 0 else min(8191, 300 * i), azimuth=(450 * i) % 3600)

    def bytes(self):
        return bytes(self.b)


def open_queue(h, read, write, proximity, first, count, wide=False, buttons=(), **header):
    """A section with slot h open and enabled, its serials set and a stroke
    of count packets from serial first in the ring."""
    s = Section(**header)
    s.open(h, wide=wide)
    s.serials(h, read=read, write=write, proximity=proximity)
    s.stroke(first, count, buttons=buttons)
    return s


SEEDS = {}


def seed(name, data):
    assert name not in SEEDS, name
    assert len(data) <= 32 + CONTEXT_W_SIZE + MAP_SIZE, name  # CORV_FUZZ_MAX_LEN
    SEEDS[name] = data


def info(name, category, index, flags=0):
    seed("info-" + name, controls(flags=flags, category=category, index=index, **SCREEN))


def info_seeds():
    # Each category whole (index 0) in both text forms, and single items.
    info("interface", WTI_INTERFACE, 0)
    info("interface-wide", WTI_INTERFACE, 0, WIDE)
    for index in (1, 2, 3, 4, 10, 11):
        info(f"interface-{index}", WTI_INTERFACE, index)
    info("status", WTI_STATUS, 0)
    info("status-8", WTI_STATUS, 8)
    # The open-context count reads the slots: the section up to ContextOpen.
    opened = Section()
    for h in (1, 2, 17):
        opened.open(h)
    seed("info-status-open-contexts",
         controls(category=WTI_STATUS, index=1, **SCREEN) + record(False) + opened.bytes()[:CONTEXT_ENABLED])
    # Both default contexts go through one record writer: the whole record,
    # the name alone, a field, the last field and one past it.
    info("defcontext", WTI_DEFCONTEXT, 0)
    info("defcontext-name", WTI_DEFCONTEXT, 1)
    info("defcontext-34", WTI_DEFCONTEXT, 34)
    info("defcontext-35", WTI_DEFCONTEXT, 35)
    info("defsysctx-wide", WTI_DEFSYSCTX, 0, WIDE)
    info("defsysctx-name-wide", WTI_DEFSYSCTX, 1, WIDE)
    info("defsysctx-21", WTI_DEFSYSCTX, 21)
    info("device", WTI_DEVICES, 0)
    info("device-wide", WTI_DEVICES, 0, WIDE)
    for index in (1, 2, 12, 13, 15, 17, 18):
        info(f"device-{index}", WTI_DEVICES, index)
    for cursor in range(3):  # puck, pressure stylus, eraser
        info(f"cursor-{cursor}", WTI_CURSORS + cursor, 0, WIDE if cursor == 1 else 0)
    for index in list(range(1, 13)) + [15, 20]:
        info(f"cursor-1-{index}", WTI_CURSORS + 1, index, WIDE if index in (1, 6) else 0)
    for index in (9, 10, 15, 20):  # items only the pressure stylus has
        info(f"cursor-2-{index}", WTI_CURSORS + 2, index)
    for index in (0, 1, 2, 3):
        info(f"extension-{index}", WTI_EXTENSIONS, index)
    info("ddctxs", WTI_DDCTXS, 1)
    info("dsctxs-wide", WTI_DSCTXS, 1, WIDE)
    info("ddctxs-0", WTI_DDCTXS, 0)
    info("size-query", 0, 0)
    info("unknown-category", 1023, 0)


def queue_seeds():
    # Every field, absolute, 64-bit client: gets and a flush move the read
    # position, a Packet and a DataGet take later serials, then the same into
    # the library's own buffer.
    s = open_queue(3, read=100, write=140, proximity=100, first=100, count=40, buttons=range(110, 118))
    s.packet(99, 0xC0, 0, 0, 0)  # out of range before the stroke
    seed("queue-all-fields",
         controls(handle=3, max_pkts=5, queue_size=32, serial=115, begin=120, end=125, category=WTI_STATUS) +
         record(False, "Seed all fields", lcOptions=0x4, lcPktData=PK_ALL, lcOutExtX=1920, lcOutExtY=1080) +
         s.bytes())

    # A peek of more packets than the library's inline buffer holds: the
    # buffer grows on the heap; the queue size of 0 sets no bound.
    s = open_queue(12, read=2000, write=2300, proximity=1990, first=1990, count=310)
    seed("queue-peek-heap",
         controls(handle=12, flags=PEEK, max_pkts=40, queue_size=0, serial=2100, begin=2102, end=2150,
                  category=WTI_DEVICES) +
         record(False, "Seed peek", lcPktData=PK_ALL, lcOutOrgX=-1920, lcOutExtX=3840, lcOutExtY=1080) +
         s.bytes())

    # Wide record of a 32-bit client, relative fields, the eraser: button
    # presses, holds and releases between packets, pressure and moves as
    # changes.
    s = open_queue(29, read=500, write=530, proximity=480, first=480, count=50, wide=True,
                   buttons=(501, 519, 520, 522), eraser=1)
    seed("queue-relative-wide-32bit",
         controls(handle=29, flags=WIDE | CLIENT32, max_pkts=4, queue_size=3, serial=515, begin=518, end=520,
                  category=WTI_CURSORS + 2) +
         record(True, "Seed relative", lcPktData=PK_ALL, lcPktMode=PK_RELATIVE, lcOutExtX=1024, lcOutExtY=768) +
         s.bytes())

    # Mirrored output (negative extents) over a section header with zero
    # extents: no division by them.
    s = open_queue(5, read=7, write=20, proximity=7, first=7, count=13, extent_x=0, extent_y=0)
    seed("queue-mirrored-zero-extent",
         controls(handle=5, flags=CLIENT32, max_pkts=3, queue_size=-1, serial=12, begin=14, end=30,
                  category=WTI_DEFCONTEXT) +
         record(False, "Seed mirrored", lcPktData=PK_CONTEXT | PK_X | PK_Y | PK_CHANGED | PK_BUTTONS,
                lcPktMode=PK_X, lcOutOrgX=100, lcOutExtX=-1920, lcOutExtY=-1080) +
         s.bytes())

    # A read position further behind than the ring holds: reading restarts at
    # the oldest packet held whole. A get of the most packets at once.
    s = open_queue(8, read=5, write=5000, proximity=4000, first=4000, count=1000)
    seed("queue-read-behind-ring",
         controls(handle=8, max_pkts=1499, queue_size=-5, serial=4990, begin=4995, end=4999, category=WTI_STATUS) +
         record(False, "Seed behind", lcPktData=PK_SERIAL_NUMBER | PK_X | PK_Y | PK_NORMAL_PRESSURE,
                lcOutExtX=65535, lcOutExtY=65535) +
         s.bytes())

    # A read position ahead of the write serial (a restarted section): the
    # queue restarts empty. A negative count flushes nothing; a serial not
    # yet written is no packet.
    s = open_queue(9, read=300, write=200, proximity=150, first=150, count=50)
    seed("queue-read-ahead",
         controls(handle=9, max_pkts=-3, queue_size=8, serial=205, begin=190, end=180, category=WTI_EXTENSIONS,
                  index=1) +
         record(False, "Seed ahead", lcPktData=PK_STATUS | PK_TIME) + s.bytes())

    # Serials across the wrap of 32 bits; a range from far behind whose
    # length does not fit an int.
    s = open_queue(14, read=-16, write=4, proximity=-20, first=-20, count=24)
    seed("queue-serials-wrap",
         controls(handle=14, flags=PEEK, max_pkts=10, queue_size=10, serial=-2, begin=3 - 0x7FFFFFFF, end=3,
                  category=WTI_CURSORS + 1, index=3) +
         record(False, "Seed wrap", lcPktData=PK_ALL & ~PK_CONTEXT, lcPktMode=PK_TIME) + s.bytes())

    # Packet mode alone: packets of no bytes. A range that ends before it
    # begins.
    s = open_queue(1, read=10, write=20, proximity=10, first=10, count=10)
    seed("queue-empty-packets",
         controls(handle=1, max_pkts=4, queue_size=32, serial=15, begin=18, end=16) +
         record(False, "Seed empty", lcPktMode=PK_BUTTONS) + s.bytes())

    # A peek with room for more than is queued and a range past the newest
    # packet.
    s = open_queue(20, read=50, write=60, proximity=45, first=45, count=15)
    seed("queue-peek-past-newest",
         controls(handle=20, flags=PEEK, max_pkts=20, queue_size=16, serial=52, begin=54, end=100,
                  category=WTI_DEFSYSCTX, index=1) +
         record(False, "Seed past newest", lcPktData=PK_CONTEXT | PK_STATUS | PK_SERIAL_NUMBER | PK_X | PK_Y,
                lcOutExtX=800, lcOutExtY=600) +
         s.bytes())

    # Open but delivering nothing (no packet data, no relative fields).
    s = open_queue(2, read=10, write=20, proximity=10, first=10, count=10)
    seed("queue-delivers-nothing",
         controls(handle=2, max_pkts=4, queue_size=32, serial=15, begin=16, end=18) + record(False, "Seed nothing") +
         s.bytes())

    # The record goes to slot 31 % 32: no slot, nothing queued.
    seed("queue-no-slot", controls(handle=31, max_pkts=4, category=WTI_INTERFACE, index=1) + record(False))


def main():
    info_seeds()
    queue_seeds()
    os.makedirs(OUT, exist_ok=True)
    for name, data in sorted(SEEDS.items()):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print(f"{len(SEEDS)} seeds in {OUT}")


if __name__ == "__main__":
    main()
