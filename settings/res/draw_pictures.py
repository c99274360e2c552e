#!/usr/bin/python3
"""Draws every picture of the settings application and the panel layout file.

Run from anywhere: writes settings/res/png/<id>.png, settings/res/icons/*.ico,
settings/res/Pictures.rc2 (the resource lines), res/layout_panel.xml and
settings/res/panel_cards.txt (where the key panel pictures put their cards,
which the tests hold the layout file against).
Needs python3-pil (Debian). The outputs are committed; the build does not run
this script.
"""
import math
import os
from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
PNG = os.path.join(HERE, "png")
ICONS = os.path.join(HERE, "icons")
SS = 4  # supersampling factor

# Palette: calm slate header, light panels, one blue accent.
INK = (38, 46, 58)
SLATE = (31, 40, 51)
SLATE2 = (45, 57, 72)
PANEL = (246, 248, 251)
PANEL2 = (233, 238, 244)
LINE = (208, 216, 226)
MUTED = (140, 152, 168)
ACCENT = (42, 125, 225)
ACCENT_DARK = (27, 94, 180)
WHITE = (255, 255, 255)
RED = (221, 64, 64)
DEVICE = (44, 48, 56)
DEVICE_EDGE = (24, 26, 31)
SURFACE = (62, 68, 78)

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

written = []


def canvas(w, h, fill=(0, 0, 0, 0)):
    img = Image.new("RGBA", (w * SS, h * SS), fill)
    return img, ImageDraw.Draw(img)


def s(v):
    return int(round(v * SS))


def box(x0, y0, x1, y1):
    return [s(x0), s(y0), s(x1), s(y1)]


def save(img, pid, w, h):
    out = img.resize((w, h), Image.LANCZOS)
    out.save(os.path.join(PNG, "%d.png" % pid), optimize=True)
    written.append(pid)


def vgradient(img, x0, y0, x1, y1, top, bottom):
    d = ImageDraw.Draw(img)
    for y in range(s(y0), s(y1)):
        t = (y - s(y0)) / max(1, s(y1) - s(y0) - 1)
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        d.line([s(x0), y, s(x1) - 1, y], fill=c)


def shadow(img, rect, radius, blur=6, alpha=60, offset=(0, 2)):
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    x0, y0, x1, y1 = rect
    d.rounded_rectangle(box(x0 + offset[0], y0 + offset[1], x1 + offset[0], y1 + offset[1]),
                        radius=s(radius), fill=(20, 30, 45, alpha))
    layer = layer.filter(ImageFilter.GaussianBlur(s(blur) / 2))
    img.alpha_composite(layer)


# ---------------------------------------------------------------- backgrounds

def page_background(pid, pen=None):
    w, h = 606, 533
    img, d = canvas(w, h)
    vgradient(img, 0, 0, w, h, (250, 251, 253), (238, 242, 247))
    d = ImageDraw.Draw(img)
    d.rectangle(box(0, 0, w, 1), fill=LINE)
    if pen:
        draw_pen(img, *pen)
    save(img, pid, w, h)


def draw_pen(img, body, grip, tip_ring, cap):
    """A pen lying diagonally in the lower left of the pen page."""
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    length, thick = 300, 22
    # Drawn horizontally, then rotated into place.
    x0, y0 = 20, 60
    d.rounded_rectangle(box(x0 + 40, y0, x0 + length, y0 + thick), radius=s(thick / 2), fill=body)
    d.rounded_rectangle(box(x0 + 60, y0 + 2, x0 + 150, y0 + thick - 2), radius=s(thick / 2 - 2), fill=grip)
    d.rounded_rectangle(box(x0 + 95, y0 - 2, x0 + 118, y0 + 5), radius=s(3), fill=cap)  # side buttons
    d.polygon([(s(x0 + 40), s(y0 + 2)), (s(x0), s(y0 + thick / 2)), (s(x0 + 40), s(y0 + thick - 2))], fill=body)
    d.polygon([(s(x0 + 12), s(y0 + thick / 2 - 5)), (s(x0), s(y0 + thick / 2)), (s(x0 + 12), s(y0 + thick / 2 + 5))], fill=DEVICE_EDGE)
    d.rectangle(box(x0 + 40, y0 + 1, x0 + 44, y0 + thick - 1), fill=tip_ring)
    d.rounded_rectangle(box(x0 + length - 30, y0 + 1, x0 + length, y0 + thick - 1), radius=s(thick / 2 - 1), fill=cap)
    d.line([s(x0 + 160), s(y0 + 5), s(x0 + length - 40), s(y0 + 5)], fill=(255, 255, 255, 70), width=s(2))
    layer = layer.rotate(28, resample=Image.BICUBIC, center=(s(170), s(70)), translate=(s(0), s(340)))
    sh = layer.split()[3].point(lambda a: a * 0.35)
    shadow_layer = Image.new("RGBA", img.size, (20, 30, 45, 0))
    shadow_layer.putalpha(sh)
    shadow_layer = shadow_layer.filter(ImageFilter.GaussianBlur(s(3)))
    img.alpha_composite(shadow_layer, (s(4), s(6)))
    img.alpha_composite(layer)


def main_background():
    w, h = 756, 569
    img, d = canvas(w, h)
    vgradient(img, 0, 0, w, h, (236, 240, 245), (226, 231, 238))
    vgradient(img, 0, 0, w, 36, SLATE2, SLATE)
    d = ImageDraw.Draw(img)
    # Sidebar and the place of the pages.
    d.rectangle(box(0, 36, 150, h), fill=(228, 233, 240))
    d.line([s(150), s(36), s(150), s(h)], fill=LINE, width=s(1))
    d.rounded_rectangle(box(10, 46, 140, 150), radius=s(8), fill=(245, 247, 250), outline=LINE, width=s(1))
    d.line([s(14), s(180), s(136), s(180)], fill=LINE, width=s(1))
    # A small mark beside the title.
    d.rounded_rectangle(box(w - 100, 12, w - 96, 24), radius=s(2), fill=ACCENT)
    save(img, 189, w, h)


# ---------------------------------------------------------------- buttons

def window_button(pid, kind, hot):
    w = h = 36
    img, d = canvas(w, h)
    if hot:
        d.rounded_rectangle(box(4, 4, 32, 32), radius=s(6), fill=RED if kind == "close" else (70, 84, 102))
    c = WHITE if hot else (200, 208, 220)
    if kind == "close":
        d.line([s(13), s(13), s(23), s(23)], fill=c, width=s(2.2))
        d.line([s(23), s(13), s(13), s(23)], fill=c, width=s(2.2))
    else:
        d.line([s(12), s(22), s(24), s(22)], fill=c, width=s(2.2))
    save(img, pid, w, h)


def page_icon(d, kind, color, x, y):
    """16 x 16 icons at (x, y)."""
    if kind == "pen":
        d.line([s(x + 3), s(y + 13), s(x + 13), s(y + 3)], fill=color, width=s(3))
        d.polygon([(s(x + 1), s(y + 15)), (s(x + 2), s(y + 11)), (s(x + 5), s(y + 14))], fill=color)
    elif kind == "map":
        d.rounded_rectangle(box(x, y + 1, x + 10, y + 8), radius=s(1), outline=color, width=s(1.6))
        d.rounded_rectangle(box(x + 6, y + 8, x + 16, y + 15), radius=s(1.5), outline=color, width=s(1.6))
    elif kind == "function":
        for i in range(2):
            for j in range(2):
                d.rounded_rectangle(box(x + 1 + i * 8, y + 1 + j * 8, x + 7 + i * 8, y + 7 + j * 8), radius=s(1.5), fill=color)
    else:
        d.ellipse(box(x, y, x + 16, y + 16), outline=color, width=s(1.6))
        d.rectangle(box(x + 7.2, y + 7, x + 8.8, y + 12.5), fill=color)
        d.ellipse(box(x + 7, y + 3.5, x + 9, y + 5.5), fill=color)


def page_button(pid, kind, hot):
    w, h = 148, 26
    img, d = canvas(w, h)
    if hot:
        d.rounded_rectangle(box(6, 1, 142, 25), radius=s(5), fill=ACCENT)
        d.rectangle(box(0, 3, 3, 23), fill=ACCENT_DARK)
    page_icon(d, kind, WHITE if hot else (88, 100, 118), 32, 5)
    save(img, pid, w, h)


def round_button(pid, kind):
    w = h = 40
    img, d = canvas(w, h)
    shadow(img, (4, 4, 36, 36), 16, blur=4, alpha=50)
    d = ImageDraw.Draw(img)
    fill = RED if kind == "delete" else (ACCENT if kind == "add" else WHITE)
    d.ellipse(box(4, 4, 36, 36), fill=fill, outline=None if kind in ("add", "delete") else LINE, width=s(1))
    c = WHITE if kind in ("add", "delete") else INK
    if kind == "add":
        d.line([s(20), s(12), s(20), s(28)], fill=c, width=s(3))
        d.line([s(12), s(20), s(28), s(20)], fill=c, width=s(3))
    elif kind == "delete":
        d.line([s(12), s(20), s(28), s(20)], fill=c, width=s(3))
    elif kind == "next":
        d.line([(s(17), s(12)), (s(25), s(20)), (s(17), s(28))], fill=c, width=s(3), joint="curve")
    else:
        d.line([(s(23), s(12)), (s(15), s(20)), (s(23), s(28))], fill=c, width=s(3), joint="curve")
    save(img, pid, w, h)


def arrow(pid, up):
    w = h = 26
    img, d = canvas(w, h)
    pts = [(8, 11), (13, 16), (18, 11)] if not up else [(8, 15), (13, 10), (18, 15)]
    d.line([(s(x), s(y)) for x, y in pts], fill=ACCENT, width=s(2.4), joint="curve")
    save(img, pid, w, h)


def dropdown_background():
    w, h = 162, 54
    img, d = canvas(w, h)
    vgradient(img, 0, 0, w, h, (255, 255, 255), (244, 247, 251))
    d = ImageDraw.Draw(img)
    d.rectangle(box(0, 0, w - 0.5, h - 0.5), outline=(190, 200, 214), width=s(2))
    save(img, 190, w, h)


def logo():
    w, h = 300, 120
    img, d = canvas(w, h)
    # A nib in a rounded square, then the maker's name.
    d.rounded_rectangle(box(14, 26, 82, 94), radius=s(16), fill=ACCENT)
    d.polygon([(s(48), s(36)), (s(66), s(66)), (s(48), s(86)), (s(30), s(66))], fill=WHITE)
    d.line([s(48), s(52), s(48), s(78)], fill=ACCENT, width=s(2.5))
    d.ellipse(box(44.5, 48.5, 51.5, 55.5), fill=ACCENT)
    font = ImageFont.truetype(FONT_BOLD, s(40))
    d.text((s(98), s(36)), "Ostvale", font=font, fill=INK)
    small = ImageFont.truetype(FONT, s(12))
    d.text((s(100), s(82)), "PEN TABLET DRIVER", font=small, fill=MUTED)
    save(img, 178, w, h)


def grid():
    w = h = 256
    img, d = canvas(w, h, (255, 255, 255, 255))
    for i in range(1, 8):
        p = i * 32
        d.line([s(p), 0, s(p), s(h)], fill=(232, 237, 243), width=s(1))
        d.line([0, s(p), s(w), s(p)], fill=(232, 237, 243), width=s(1))
    d.line([0, s(h), s(w), 0], fill=(210, 218, 228), width=s(1))
    d.rectangle(box(0, 0, w - 0.5, h - 0.5), outline=(180, 190, 204), width=s(2))
    save(img, 182, w, h)


# ---------------------------------------------------------------- devices

# Models: (vendor, product) -> description. The key counts come from the
# service's model table (what each tablet reports), so the pictures and the
# layout file show the keys the tablet has; here only how a model looks.
# Express keys sit on the left edge (right edge when drawn for left-hand use)
# with the dials below them, soft keys along the top, touch keys as a strip at
# the bottom of the side.
LOOKS = {
    (0x6A1D, 0x0001): dict(kind="tablet"),
    (0x6A1D, 0x0002): dict(kind="tablet"),
    (0x6A1D, 0x0003): dict(kind="tablet"),
    (0x6A1D, 0x0004): dict(kind="tablet"),
    (0x6A1D, 0x0005): dict(kind="tablet"),
    (0x6A1D, 0x0006): dict(kind="tablet"),
    (0x6A1D, 0x0007): dict(kind="tablet"),
    (0x6A1D, 0x0008): dict(kind="tablet"),
    (0x6A3B, 0x0047): dict(kind="display"),
    (0x6A3B, 0x004D): dict(kind="display"),
    (0x6A1D, 0x1001): dict(kind="display"),
    (0x6A1D, 0x1002): dict(kind="display"),
    (0x6A1D, 0x1003): dict(kind="display"),
    (0x6A1D, 0x1004): dict(kind="display"),
    (0x6A1D, 0x1005): dict(kind="display"),
    (0x6A1D, 0x1006): dict(kind="display"),
    (0x6A2E, 0x1001): dict(kind="display"),
}

MODEL_TABLE = os.path.join(ROOT, "service", "device", "core", "TabletModels.cpp")


def read_model_counts():
    """(vendor, product) -> (hot, soft, dial, touch) from the model table's rows."""
    import re
    row = re.compile(r"^\s*\{0x([0-9A-Fa-f]{4}),\s*0x([0-9A-Fa-f]{4}),((?:\s*\d+,){9})")
    counts = {}
    with open(MODEL_TABLE, encoding="utf-8") as f:
        for line in f:
            m = row.match(line)
            if m:
                fields = [int(v) for v in m.group(3).split(",") if v.strip()]
                counts[(int(m.group(1), 16), int(m.group(2), 16))] = tuple(fields[3:7])
    if set(counts) != set(LOOKS):
        raise SystemExit("draw_pictures.py: the model table and LOOKS name different models: %s"
                         % sorted(set(counts) ^ set(LOOKS)))
    return counts


def load_models():
    models = {}
    for key, (hot, soft, dial, touch) in read_model_counts().items():
        models[key] = dict(LOOKS[key], hot=hot, soft=soft, dial=dial, touch=touch)
    return models


MODELS = load_models()


# Where the pictures are drawn. The part-of-tablet dialog stretches its
# picture over control 1207 (widened for three models), the main window over
# its small picture control, the mapping page over its preview frame 1066
# (one model shifted to the right). The tracker and the red lines stand on the
# area controls 1135 and 1065: each picture puts the active area exactly
# under them, in both hands, and keeps the whole device inside what its
# control shows. The rectangles come from the dialog templates.
#
# The active area is filled edge to edge on whole pixels, a tablet's with
# SURFACE and a pen display's with its blue screen: the device pictures test
# finds it by these colours.


def template_rects(rc, dialog):
    """The dialog's own size and its controls' rectangles (id -> x, y, cx, cy),
    in dialog units, from its template."""
    import re
    control = re.compile(r'\s*CONTROL\s+"[^"]*",\s*(\d+),\s*"[^"]*",\s*[^,]+,\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)')
    size, rects = None, {}
    with open(os.path.join(HERE, rc), encoding="utf-8") as f:
        for line in f:
            if size is None:
                m = re.match(r"%s DIALOGEX\s+\d+,\s*\d+,\s*(\d+),\s*(\d+)" % dialog, line)
                if m:
                    size = (int(m.group(1)), int(m.group(2)))
            elif line.strip() == "END":
                break
            else:
                m = control.match(line)
                if m:
                    rects[int(m.group(1))] = tuple(int(v) for v in m.group(2, 3, 4, 5))
    if size is None:
        raise SystemExit("draw_pictures.py: no dialog %s in %s" % (dialog, rc))
    return size, rects


# Dialog units to pixels as Windows places the controls (MulDiv), with the
# base units of the templates' font at 96 DPI on our machines.
BASE_UNITS = (7, 14)


def dialog_pixels(rect):
    x, y, cx, cy = rect
    bx, by = BASE_UNITS
    muldiv = lambda v, m, d: int(math.floor(v * m / d + 0.5))
    left, top = muldiv(x, bx, 4), muldiv(y, by, 8)
    return (left, top, left + muldiv(cx, bx, 4), top + muldiv(cy, by, 8))


PART_OF_TABLET = template_rects("MappingDialogs.rc2", "IDD_WORK_AREA")[1]
MAPPING_PAGE_SIZE, MAPPING_PAGE = template_rects("Lantrel.rc", "IDD_MAP_PAGE")

# The part-of-tablet dialog widens the picture's rectangle for these models by
# so many pixels (left, top, right, bottom), as MappingPictures.cpp does.
WIDENED = {
    (0x6A1D, 0x0001): (5, -5, 20, 10),
    (0x6A1D, 0x0005): (5, -5, 25, 5),
    (0x6A1D, 0x0008): (10, -5, 15, 5),
}
# The mapping page draws this product's picture (and the thumbnail in it) so
# many design pixels to the right; the skinned pages are 600 design pixels
# wide.
SHIFTED = {0x1005: 8}
PAGE_DESIGN_WIDTH = 600
SHADOW_ROOM = 6  # what the shadow needs around the device


def part_of_tablet_place(key):
    """The picture's size, and its active area and the part its control shows,
    in picture pixels."""
    cl, ct, cr, cb = dialog_pixels(PART_OF_TABLET[1207])
    al, at, ar, ab = dialog_pixels(PART_OF_TABLET[1135])
    w, h = cr - cl, cb - ct
    dl, dt, dr, db = WIDENED.get(key, (0, 0, 0, 0))
    x0, y0, x1, y1 = dl, dt, w + dr, h + db  # in the control
    x = lambda v: (v - x0) * w / (x1 - x0)
    y = lambda v: (v - y0) * h / (y1 - y0)
    active = (x(al - cl), y(at - ct), x(ar - cl), y(ab - ct))
    shown = (max(0, x(0)), max(0, y(0)), min(w, x(w)), min(h, y(h)))
    return (w, h), active, shown


def mapping_place(key):
    """The picture's size in drawing units, and the thumbnail, the active area
    and the part the frame shows, in those units."""
    w, h = 560, 200
    fl, ft, fr, fb = dialog_pixels(MAPPING_PAGE[1066])
    page_width = dialog_pixels((0, 0) + MAPPING_PAGE_SIZE)[2]
    frame_design_width = (fr - fl) * PAGE_DESIGN_WIDTH / page_width
    shift = SHIFTED.get(key[1], 0) * w / frame_design_width
    x = lambda v: (v - fl) * w / (fr - fl)
    y = lambda v: (v - ft) * h / (fb - ft)
    tl, tt, tr, tb = dialog_pixels(MAPPING_PAGE[1064])
    al, at, ar, ab = dialog_pixels(MAPPING_PAGE[1065])
    thumb = (x(tl), y(tt), x(tr), y(tb))  # moves with the picture
    active = (x(al) - shift, y(at), x(ar) - shift, y(ab))
    return (w, h), thumb, active, (0, 0, w - shift, h)


def on_pixels(rect, per_unit):
    """rect with its edges on whole pixels of the saved picture."""
    return tuple(round(v * per_unit) / per_unit for v in rect)


def body_around(model, active, shown, left_hand):
    """The device's outline around its active area: on the hand's side a strip
    for express keys, dials and touch strip (a rim without them), room for
    soft keys above, narrow rims elsewhere; each as wide as looks right but
    no wider than what the shown part leaves for it and its shadow. The strip
    is as wide in both hands."""
    ax0, ay0, ax1, ay1 = active
    sx0, sy0, sx1, sy1 = shown
    aw, ah = ax1 - ax0, ay1 - ay0
    beside = min(ax0 - sx0, sx1 - ax1) - SHADOW_ROOM
    above = ay0 - sy0 - SHADOW_ROOM
    below = sy1 - ay1 - SHADOW_ROOM - 2  # the shadow falls downwards
    if min(beside, above, below) < 4:
        raise SystemExit("draw_pictures.py: no room for a device around its active area %s in %s" % (active, shown))
    keyed = model["hot"] or model["dial"] or model["touch"]
    strip = min(aw * (0.2 if keyed else 0.06), beside)
    rim = min(aw * 0.05, beside)
    top = min(ah * (0.2 if model["soft"] else 0.08), above)
    bottom = min(ah * 0.08, below)
    if left_hand:
        return (ax0 - rim, ay0 - top, ax1 + strip, ay1 + bottom)
    return (ax0 - strip, ay0 - top, ax1 + rim, ay1 + bottom)


def draw_device(img, body, active, model, left_hand):
    """The device seen from above: its outline, the active area, and its keys:
    express keys, dials and touch strip in the strip between the outline and
    the active area on the hand's side, soft keys above the active area."""
    x0, y0, x1, y1 = body
    w, h = x1 - x0, y1 - y0
    r = min(w, h) * 0.06
    shadow(img, body, r, blur=5, alpha=70)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(box(*body), radius=s(r), fill=DEVICE, outline=DEVICE_EDGE, width=s(1.2))
    ax0, ay0, ax1, ay1 = active
    if model["kind"] == "display":
        vgradient(img, ax0, ay0, ax1, ay1, (70, 120, 190), (40, 70, 130))
        # A faint sheen, blended rather than painted over the screen.
        sheen = Image.new("RGBA", img.size, (0, 0, 0, 0))
        ImageDraw.Draw(sheen).polygon([(s(ax0), s(ay1) - 1), (s(ax0 + (ax1 - ax0) * 0.35), s(ay1) - 1),
                                       (s(ax1) - 1, s(ay0 + (ay1 - ay0) * 0.2)), (s(ax1) - 1, s(ay0))],
                                      fill=(255, 255, 255, 16))
        img.alpha_composite(sheen)
        d = ImageDraw.Draw(img)
    else:
        d.rectangle([s(ax0), s(ay0), s(ax1) - 1, s(ay1) - 1], fill=SURFACE)
        # Corner marks, inside the area.
        c, i = min(8, (ax1 - ax0) * 0.06), 2
        for cx, cy, dx, dy in ((ax0, ay0, 1, 1), (ax1, ay0, -1, 1), (ax0, ay1, 1, -1), (ax1, ay1, -1, -1)):
            cx, cy = cx + dx * i, cy + dy * i
            d.line([s(cx), s(cy + dy * c), s(cx), s(cy), s(cx + dx * c), s(cy)], fill=(150, 160, 175), width=s(1.2))
    # The strip from top to bottom: express keys, dials, touch strip.
    strip_x0, strip_x1 = (ax1, x1) if left_hand else (x0, ax0)
    side = strip_x1 - strip_x0
    cx = (strip_x0 + strip_x1) / 2
    strip_top, strip_bottom = y0 + h * 0.1, y1 - h * 0.1
    dr = min(side * 0.3, h * 0.09)
    dial_step = dr * 2 + h * 0.05
    touch_h = h * 0.2 if model["touch"] else 0
    keys_bottom = strip_bottom - model["dial"] * dial_step - touch_h - (h * 0.03 if touch_h else 0)
    keys = model["hot"]
    kw = side * 0.45
    if keys:
        step = (keys_bottom - strip_top) / keys
        for i in range(keys):
            kt = strip_top + i * step
            d.rounded_rectangle(box(cx - kw / 2, kt + step * 0.15, cx + kw / 2, kt + step * 0.85),
                                radius=s(min(2, step * 0.2)), fill=(84, 90, 102))
    for i in range(model["dial"]):
        dy = keys_bottom + dial_step * (i + 0.5)
        d.ellipse(box(cx - dr, dy - dr, cx + dr, dy + dr), fill=(70, 76, 88), outline=(120, 128, 142), width=s(1.5))
        d.ellipse(box(cx - dr * 0.5, dy - dr * 0.5, cx + dr * 0.5, dy + dr * 0.5), fill=(92, 98, 110))
    if model["soft"]:
        n = model["soft"]
        top = ay0 - y0
        sw = (ax1 - ax0) / n
        for i in range(n):
            d.rounded_rectangle(box(ax0 + i * sw + sw * 0.12, y0 + top * 0.3, ax0 + (i + 1) * sw - sw * 0.12,
                                    y0 + top * 0.75), radius=s(1.5), fill=(84, 90, 102))
    if model["touch"]:
        d.rounded_rectangle(box(strip_x0 + side * 0.2, strip_bottom - touch_h, strip_x1 - side * 0.2, strip_bottom),
                            radius=s(3), fill=(74, 80, 94), outline=(110, 118, 132), width=s(1))
    # Status light, in the rim below the active area.
    lx = (x0 + w * 0.03) if not left_hand else (x1 - w * 0.03)
    ly = (ay1 + y1) / 2
    d.ellipse(box(lx - 1.5, ly - 1.5, lx + 1.5, ly + 1.5), fill=(80, 200, 140))


def tablet_picture(pid, key, left_hand):
    """The part-of-tablet dialog's picture, which the main window also shows."""
    model = MODELS[key]
    (w, h), active, shown = part_of_tablet_place(key)
    img, d = canvas(w, h)
    active = on_pixels(active, 1)
    draw_device(img, body_around(model, active, shown, left_hand), active, model, left_hand)
    save(img, pid, w, h)


def mapping_picture(pid, key, left_hand):
    """The mapping page's preview: a monitor around the desktop thumbnail and
    the device around the tablet's active area."""
    model = MODELS[key]
    (w, h), thumb, active, shown = mapping_place(key)
    img, d = canvas(w, h)
    tx0, ty0, tx1, ty1 = thumb
    shadow(img, (tx0 - 8, ty0 - 8, tx1 + 8, ty1 + 10), 6, alpha=60)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(box(tx0 - 8, ty0 - 8, tx1 + 8, ty1 + 10), radius=s(6), fill=DEVICE, outline=DEVICE_EDGE, width=s(1))
    d.rectangle(box(*thumb), fill=(30, 34, 40))
    mx = (tx0 + tx1) / 2
    d.polygon([(s(mx - 14), s(ty1 + 10)), (s(mx + 14), s(ty1 + 10)), (s(mx + 22), s(ty1 + 36)), (s(mx - 22), s(ty1 + 36))], fill=(70, 76, 88))
    d.rounded_rectangle(box(mx - 48, ty1 + 34, mx + 48, ty1 + 42), radius=s(3), fill=(58, 63, 74))
    active = on_pixels(active, 2)
    draw_device(img, body_around(model, active, shown, left_hand), active, model, left_hand)
    save(img, pid, w * 2, h * 2)


# ---------------------------------------------------------------- key panels

TAB = (556, 400)
KEY_TAB_LAYOUT = os.path.join(ROOT, "settings", "pages", "keys", "core", "KeyTabLayout.h")


def read_key_panel():
    """(right, bottom) of the part of a key tab the panel picture shows, in the
    tab's design space, as the key tabs' layout code states it: the restore
    button's row lies below it."""
    import re
    with open(KEY_TAB_LAYOUT, encoding="utf-8") as f:
        text = f.read()
    values = []
    for name in ("kKeyPanelDesignRight", "kKeyPanelDesignBottom"):
        m = re.search(r"\b%s\s*=\s*(\d+)\s*;" % name, text)
        if not m:
            raise SystemExit("draw_pictures.py: %s not found in %s" % (name, KEY_TAB_LAYOUT))
        values.append(int(m.group(1)))
    return tuple(values)


KEY_PANEL = read_key_panel()

# A key's row: the tab puts its label left of the drop-down (L - 60 ... L - 20,
# a touch key's name L - 130 ... L) and its description line under it
# (L - 30 ... R + 30, B ... B + 24); the card around them keeps a margin.
COMBO = (136, 24)
TOUCH_COMBO = (120, 24)
ROW_CARD = (66, 4, 34, 26)  # card edges: left of L, above T, right of R, below B
TOUCH_CARD = (140, 4, 34, 26)
ROW_STEP = 56               # cards 2 apart
KEY_COLUMNS = (124, 370)    # drop-down left of each column of keys
ONE_COLUMN_KEYS = 6         # the most keys one column holds
KEYS_TOP = 12
TOUCH_LEFT, TOUCH_TOP = 210, 30  # below the touch tab's title
# Dials side by side, four modes each; the tab frames each dial's modes with
# a group box (L - 64, T - 20, R + 34, fourth mode's B + 36; the key tab's
# own arithmetic), whose edge runs along its card's border: at the top the
# edge runs through the middle of the box's caption, about 6 lower.
DIAL_COMBO = (140, 24)
DIAL_LEFT, DIAL_STEP, DIAL_TOP, MODE_STEP = 124, 248, 40, 60
DIAL_FRAME = (64, 20, 34, 36)
GROUP_CAPTION_HALF = 6
EDGE = (-20, 6, 50, KEY_PANEL[1] - 6)  # the device's edge, running off the picture on the left


def fits(rect):
    l, t, r, b = rect
    return 0 <= l and 0 <= t and r <= KEY_PANEL[0] and b <= KEY_PANEL[1]


def row_card(slot, kind):
    l, t, r, b = slot
    ml, mt, mr, mb = TOUCH_CARD if kind == "TOUCH" else ROW_CARD
    return (l - ml, t - mt, r + mr, b + mb)


def dial_card(modes):
    ml, mt, mr, mb = DIAL_FRAME
    return (modes[0][0] - ml, modes[0][1] - mt + GROUP_CAPTION_HALF, modes[0][2] + mr, modes[-1][3] + mb)


def key_slots(count, kind):
    """Design rectangles (left, top, right, bottom) of the key drop-downs.
    Express and soft keys fill one column, two when one is not enough; the
    first column is filled first."""
    rects = []
    if kind == "DIAL":
        w, h = DIAL_COMBO
        for i in range(count):
            dial, mode = divmod(i, 4)
            left, top = DIAL_LEFT + dial * DIAL_STEP, DIAL_TOP + mode * MODE_STEP
            rects.append((left, top, left + w, top + h))
        cards = [dial_card(rects[i:i + 4]) for i in range(0, count, 4)]
    elif kind == "TOUCH":
        w, h = TOUCH_COMBO
        for i in range(count):
            top = TOUCH_TOP + i * ROW_STEP
            rects.append((TOUCH_LEFT, top, TOUCH_LEFT + w, top + h))
        cards = [row_card(r, kind) for r in rects]
    else:
        w, h = COMBO
        rows = count if count <= ONE_COLUMN_KEYS else (count + 1) // 2
        for i in range(count):
            col, row = divmod(i, rows)
            left, top = KEY_COLUMNS[col], KEYS_TOP + row * ROW_STEP
            rects.append((left, top, left + w, top + h))
        cards = [row_card(r, kind) for r in rects]
    if not all(fits(c) for c in cards) or len(cards) != len(set(cards)):
        raise SystemExit("draw_pictures.py: no room for %d %s keys on the key panel" % (count, kind))
    return rects


TOUCH_NAMES = [("Scroll up", "\u5411\u4e0a\u6eda\u52a8"), ("Scroll down", "\u5411\u4e0b\u6eda\u52a8"),
               ("Zoom", "\u7f29\u653e"), ("Rotate", "\u65cb\u8f6c"), ("Undo", "\u64a4\u9500"), ("Redo", "\u91cd\u505a")]

CARD_FILL, CARD_LINE = (255, 255, 255), (222, 228, 236)
SLOT_FILL = (236, 241, 247)
CONNECTOR = (200, 208, 220)


def panel_picture(pid, kind, count):
    """The panel picture of a key tab with `count` keys (dial modes for DIAL),
    over the whole tab; everything it draws lies on the panel. Returns the
    device's edge and the cards the keys sit on."""
    w, h = TAB
    img, d = canvas(w, h)
    vgradient(img, 0, 0, w, h, (250, 251, 253), (241, 244, 248))
    d = ImageDraw.Draw(img)
    slots = key_slots(count, kind)
    d.rounded_rectangle(box(*EDGE), radius=s(14), fill=DEVICE, outline=DEVICE_EDGE, width=s(1))
    font = ImageFont.truetype(FONT_BOLD, s(9))
    cards = []
    if kind == "DIAL":
        # One card per dial under the group box the tab frames its modes
        # with, the dial's knob on the edge and a line from it to the card.
        # The group box's edge is square: so is the card's border under it.
        for dial in range((count + 3) // 4):
            modes = slots[dial * 4:dial * 4 + 4]
            px0, py0, px1, py1 = card = dial_card(modes)
            cards.append(card)
            d.rectangle(box(*card), fill=CARD_FILL, outline=CARD_LINE, width=s(1))
            for mode in modes:
                d.rectangle(box(*mode), fill=SLOT_FILL)
            ky = (py0 + py1) / 2 if dial == 0 else py1 + 40
            d.ellipse(box(7, ky - 17, 41, ky + 17), fill=(70, 76, 88), outline=(130, 138, 152), width=s(1.5))
            d.ellipse(box(16, ky - 8, 32, ky + 8), fill=(96, 102, 114))
            text = str(dial)
            tw = d.textlength(text, font=font)
            d.text((s(24) - tw / 2, s(ky - 6)), text, font=font, fill=(220, 226, 234))
            if dial == 0:
                d.line([s(44), s(ky), s(px0), s(ky)], fill=CONNECTOR, width=s(1.5))
            else:
                mx = (px0 + px1) / 2
                d.line([s(44), s(ky), s(mx), s(ky), s(mx), s(py1)], fill=CONNECTOR, width=s(1.5), joint="curve")
        save(img, pid, w * 2, h * 2)
        return EDGE, cards
    for slot in slots:
        card = row_card(slot, kind)
        cards.append(card)
        d.rounded_rectangle(box(*card), radius=s(7), fill=CARD_FILL, outline=CARD_LINE, width=s(1))
        d.rectangle(box(*slot), fill=SLOT_FILL)
    if kind == "TOUCH":
        # The touch strip spans the keys' rows, a line from each of its keys
        # to the left border of the key's card, level with its name.
        st, sb = (slots[0][1] - 16, slots[-1][3] + 16) if slots else (40, 300)
        d.rounded_rectangle(box(10, st, 40, sb), radius=s(8), fill=(74, 80, 94), outline=(120, 128, 142), width=s(1))
        for (l, t, r, b), card in zip(slots, cards):
            cy = (t + b) / 2
            d.line([s(14), s(cy), s(36), s(cy)], fill=(150, 160, 176), width=s(1))
            d.line([s(44), s(cy), s(card[0]), s(cy)], fill=CONNECTOR, width=s(1.5))
    elif slots:
        # The keys down the edge, numbered as the tab labels them; level with
        # their cards while the keys make one column.
        top, bottom = cards[0][1], KEY_PANEL[1] - 8
        step = min(ROW_STEP, (bottom - top) / len(slots))
        kh = min(28, step - 4)
        for i in range(len(slots)):
            cy = top + step * (i + 0.5) - 1
            d.rounded_rectangle(box(12, cy - kh / 2, 38, cy + kh / 2), radius=s(4), fill=(88, 94, 106), outline=(120, 128, 142), width=s(1))
            text = str(i + 1)
            tw = d.textlength(text, font=font)
            d.text((s(25) - tw / 2, s(cy - 6)), text, font=font, fill=(220, 226, 234))
    save(img, pid, w * 2, h * 2)
    return EDGE, cards


# Panel pictures of the key tabs and the models whose tab shows each (the key
# tabs choose them by product id). A picture shared by models with different
# key counts is drawn for the one with the most keys, and the others' keys
# take its first places, so every key sits on a card of the picture.
PANELS = [
    (309, "HOTKEY", [(0x6A2E, 0x1001)]), (223, "HOTKEY", [(0x6A1D, 0x0002)]),
    (231, "HOTKEY", [(0x6A1D, 0x0003)]), (299, "HOTKEY", [(0x6A1D, 0x0004)]),
    (278, "HOTKEY", [(0x6A1D, 0x0005)]), (259, "HOTKEY", [(0x6A1D, 0x0006)]),
    (280, "HOTKEY", [(0x6A1D, 0x0008)]), (218, "HOTKEY", [(0x6A3B, 0x004D), (0x6A1D, 0x1001)]),
    (255, "HOTKEY", [(0x6A1D, 0x1002)]), (296, "HOTKEY", [(0x6A1D, 0x1003), (0x6A1D, 0x1004)]),
    (268, "SOFTKEY", [(0x6A1D, 0x0001)]), (264, "SOFTKEY", [(0x6A1D, 0x0004)]),
    (258, "DIAL", [(0x6A1D, 0x0006)]), (227, "DIAL", [(0x6A3B, 0x004D), (0x6A1D, 0x1004)]),
    (217, "DIAL", [(0x6A1D, 0x1001), (0x6A2E, 0x1001)]),
    (226, "TOUCH", [(0x6A1D, 0x0002)]), (234, "TOUCH", [(0x6A1D, 0x0003)]),
]


def key_count(model, kind):
    return {"HOTKEY": model["hot"], "SOFTKEY": model["soft"], "DIAL": model["dial"] * 4,
            "TOUCH": model["touch"]}[kind]


def panel_capacity(kind, keys):
    """Keys a panel picture shown by these models is drawn for: the most any
    of them has (a model without such keys shows no tab; its picture is the
    bare edge)."""
    return max(key_count(MODELS[k], kind) for k in keys)


def key_panels():
    """Draws the panel pictures, writes the layout file and, for the tests,
    what each picture draws where (panel_cards.txt)."""
    lines = ["# Written by draw_pictures.py: what each key panel picture draws where, in the",
             "# key tabs' design space (%d x %d): <picture> edge|card <left> <top> <right> <bottom>." % TAB]
    shown_by = {}
    for pid, kind, keys in PANELS:
        capacity = panel_capacity(kind, keys)
        for key in keys:
            shown_by[(key, kind)] = capacity
        edge, cards = panel_picture(pid, kind, capacity)
        lines.append("%d edge %d %d %d %d" % ((pid,) + edge))
        lines += ["%d card %d %d %d %d" % ((pid,) + card) for card in cards]
    with open(os.path.join(HERE, "panel_cards.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")

    entries = []
    for key, model in MODELS.items():
        groups = []
        for kind in ("HOTKEY", "SOFTKEY", "DIAL", "TOUCH"):
            count = key_count(model, kind)
            if count:
                groups.append((kind, key_slots(shown_by.get((key, kind), count), kind)[:count]))
        entries.append((key, groups))
    layout_xml(entries)


# ---------------------------------------------------------------- icons

def icon(name, draw):
    sizes = [16, 24, 32, 48, 64, 256]
    big, d = canvas(256, 256)
    draw(d)
    img = big.resize((256, 256), Image.LANCZOS)
    img.save(os.path.join(ICONS, name), sizes=[(n, n) for n in sizes])


def program_icon(d):
    d.rounded_rectangle(box(16, 16, 240, 240), radius=s(52), fill=ACCENT)
    d.polygon([(s(128), s(46)), (s(186), s(140)), (s(128), s(208)), (s(70), s(140))], fill=WHITE)
    d.line([s(128), s(96), s(128), s(176)], fill=ACCENT, width=s(10))
    d.ellipse(box(114, 84, 142, 112), fill=ACCENT)


def all_apps_icon(d):
    for i in range(3):
        for j in range(3):
            x, y = 28 + i * 72, 28 + j * 72
            d.rounded_rectangle(box(x, y, x + 56, y + 56), radius=s(14), fill=ACCENT if (i + j) % 2 == 0 else (96, 110, 130))


# ---------------------------------------------------------------- capture cursors

CURSORS = os.path.join(HERE, "cursors")


def write_cursor(path, img, hot_x, hot_y):
    """A one-image .cur file: 32-bit BGRA DIB with its AND mask, hot spot given."""
    import struct
    w, h = img.size
    px = img.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):  # bottom-up rows
        for x in range(w):
            r, g, b, a = px[x, y]
            xor += bytes((b, g, r, a))
    mask_row = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(mask_row)
        for x in range(w):
            if px[x, y][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    data = struct.pack("<HHH", 0, 2, 1)
    data += struct.pack("<BBBBHHII", w, h, 0, 0, hot_x, hot_y, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(data + image)


def corner_cursor(pid, corner_at_end):
    """64 x 64 bracket: its corner at the hot spot (0, 0), or at the opposite
    corner of the image for the second click."""
    big, d = canvas(64, 64)
    arm, width = 30, 5
    if corner_at_end:
        c = 63 - width
        d.rectangle(box(c - arm - 1, c - 1, 64, 64), fill=(0, 0, 0, 255))
        d.rectangle(box(c - 1, c - arm - 1, 64, 64), fill=(0, 0, 0, 255))
        d.rectangle(box(c - arm, c, 63, 63), fill=WHITE + (255,))
        d.rectangle(box(c, c - arm, 63, 63), fill=WHITE + (255,))
    else:
        d.rectangle(box(0, 0, arm + width + 1, width + 1), fill=(0, 0, 0, 255))
        d.rectangle(box(0, 0, width + 1, arm + width + 1), fill=(0, 0, 0, 255))
        d.rectangle(box(0, 0, arm + width, width), fill=WHITE + (255,))
        d.rectangle(box(0, 0, width, arm + width), fill=WHITE + (255,))
    img = big.resize((64, 64), Image.NEAREST)
    os.makedirs(CURSORS, exist_ok=True)
    write_cursor(os.path.join(CURSORS, "%d.cur" % pid), img, 0, 0)


def capture_cursors():
    corner_cursor(184, False)
    corner_cursor(185, True)


# ---------------------------------------------------------------- layout file

def layout_xml(entries):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<PanelLayout>"]
    for (vendor, product), groups in entries:
        lines.append("  <QZ_%04X_%04X>" % (vendor, product))
        for kind, slots in groups:
            lines.append("    <%s>" % kind)
            for i, (l, t, r, b) in enumerate(slots):
                if kind == "TOUCH":
                    en, zh = TOUCH_NAMES[i % len(TOUCH_NAMES)]
                    lines.append("      <T%d><english>%s</english><chinesesimplified>%s</chinesesimplified>"
                                 "<left>%d</left><top>%d</top><right>%d</right><bottom>%d</bottom></T%d>"
                                 % (i + 1, en, zh, l, t, r, b, i + 1))
                else:
                    tag = {"HOTKEY": "K", "SOFTKEY": "S", "DIAL": "D"}[kind] + str(i + 1)
                    lines.append("      <%s><left>%d</left><top>%d</top><right>%d</right><bottom>%d</bottom></%s>"
                                 % (tag, l, t, r, b, tag))
            lines.append("    </%s>" % kind)
        lines.append("  </QZ_%04X_%04X>" % (vendor, product))
    lines.append("</PanelLayout>")
    with open(os.path.join(ROOT, "res", "layout_panel.xml"), "w", encoding="utf-8", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    os.makedirs(PNG, exist_ok=True)
    os.makedirs(ICONS, exist_ok=True)
    main_background()
    page_background(188)
    page_background(194)
    page_background(192, pen=((60, 64, 72, 255), (40, 42, 48, 255), (42, 125, 225, 255), (30, 32, 38, 255)))
    page_background(191, pen=((28, 30, 36, 255), (52, 56, 64, 255), (235, 90, 60, 255), (20, 22, 26, 255)))
    page_background(193, pen=((196, 202, 210, 255), (150, 156, 166, 255), (42, 125, 225, 255), (120, 126, 136, 255)))
    page_background(287, pen=((36, 38, 44, 255), (70, 74, 84, 255), (42, 170, 225, 255), (36, 38, 44, 255)))
    page_background(298, pen=((236, 238, 242, 255), (180, 186, 196, 255), (42, 125, 225, 255), (206, 210, 218, 255)))
    window_button(157, "close", False)
    window_button(1310, "close", True)
    window_button(158, "minimise", False)
    for normal, hot, kind in ((173, 172, "pen"), (175, 174, "map"), (171, 170, "function"), (167, 166, "about")):
        page_button(normal, kind, False)
        page_button(hot, kind, True)
    arrow(162, False)
    arrow(164, True)
    dropdown_background()
    logo()
    grid()
    round_button(156, "add")
    round_button(183, "delete")
    round_button(196, "next")
    round_button(197, "previous")

    A, B, C = 0x6A1D, 0x6A3B, 0x6A2E
    # Device pictures of the main window and of the part-of-tablet dialog.
    tablet_pictures = {
        307: ((C, 0x1001), False), 308: ((C, 0x1001), True),
        288: ((A, 0x0001), False), 289: ((A, 0x0001), True),
        225: ((A, 0x0002), False), 242: ((A, 0x0002), True),
        233: ((A, 0x0003), False), 243: ((A, 0x0003), True),
        302: ((A, 0x0004), False), 303: ((A, 0x0004), True),
        249: ((A, 0x0004), False),
        290: ((A, 0x0005), False), 291: ((A, 0x0005), True),
        262: ((A, 0x0006), False), 263: ((A, 0x0006), True),
        292: ((A, 0x0008), False), 293: ((A, 0x0008), True),
        236: ((B, 0x0047), False),
        230: ((B, 0x004D), False),
        254: ((A, 0x1002), False),
        267: ((A, 0x1003), False),
        304: ((A, 0x1004), False),
    }
    for pid, (key, left) in tablet_pictures.items():
        tablet_picture(pid, key, left)
    mapping_pictures = {
        305: ((C, 0x1001), False), 306: ((C, 0x1001), True),
        282: ((A, 0x0001), False), 283: ((A, 0x0001), True),
        224: ((A, 0x0002), False), 239: ((A, 0x0002), True),
        232: ((A, 0x0003), False), 240: ((A, 0x0003), True),
        300: ((A, 0x0004), False), 301: ((A, 0x0004), True),
        276: ((A, 0x0005), False), 277: ((A, 0x0005), True),
        260: ((A, 0x0006), False), 261: ((A, 0x0006), True),
        284: ((A, 0x0008), False), 285: ((A, 0x0008), True),
        235: ((B, 0x0047), False),
        220: ((B, 0x004D), False),
        297: ((A, 0x1002), False),
        295: ((A, 0x1003), False),
        294: ((A, 0x1005), False),
    }
    for pid, (key, left) in mapping_pictures.items():
        mapping_picture(pid, key, left)

    key_panels()

    icon("Lantrel.ico", program_icon)
    icon("AllApplications.ico", all_apps_icon)
    capture_cursors()

    with open(os.path.join(HERE, "Pictures.rc2"), "w", newline="\n") as f:
        f.write("// Written by draw_pictures.py: every PNG picture, by number.\n")
        for pid in sorted(written):
            f.write('%d PNG "png/%d.png"\n' % (pid, pid))


if __name__ == "__main__":
    main()
