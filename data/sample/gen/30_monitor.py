"""Monitor item tables (monitor.idx, monitor.dat) and the setting-value pictures
setting1.wmf, setting2.wmf and setting3.wmf.

The pictures are Windows metafiles written record by record with struct, so that they use
exactly the records the program's own metafile player draws. WmfWriter can draw the
pictures of other windows too.
"""
import struct

from sample_lib import KINDS, fixed

# Name and table unit of the items most kinds share, in the amplifier's item order.
BASE_ITEMS = [
    ("Feedback pulses", "pulse"),
    ("Command pulses", "pulse"),
    ("Droop pulses", "pulse"),
    ("Command pulse frequency", "kpps"),
    ("Speed command voltage", "V"),
    ("Torque limit voltage", "V"),
    ("Regenerative load ratio", "%"),
    ("Effective load ratio", "%"),
    ("Peak load ratio", "%"),
    ("Instantaneous torque", "%"),
    ("Within one-revolution position", "pulse"),
    ("ABS counter", "rev"),
    ("Load inertia ratio", "times"),
    ("Motor speed", "r/min"),
    ("Encoder temperature", "degC"),
    ("Output current", "A"),
]

# Kinds 3 and 8 position in length units: rows 0 to 2 and 6 take their unit from a digit of
# the amplifier's memory; the table units here stand for the first unit of each list.
POSITION_ITEMS = [
    ("Current position", "mm"),
    ("Command position", "mm"),
    ("Remaining distance", "mm"),
    ("Point table No.", ""),
    ("Droop pulses", "pulse"),
    ("Feedback pulses", "pulse"),
    ("Feed speed", "mm/min"),
    ("Motor speed", "r/min"),
    ("Effective load ratio", "%"),
    ("Peak load ratio", "%"),
    ("Instantaneous torque", "%"),
    ("ABS counter", "rev"),
]

# The bus-voltage item: the window compares this name exactly.
BUS_VOLTAGE = ("Bus voltage", "V")

# Items the amplifier reports, per kind. Kinds 5, 6, 7 and 9 to 13 have the bus-voltage
# item after them in the table.
ITEM_COUNTS = {1: 15, 2: 16, 4: 10, 5: 8, 6: 10, 7: 12, 9: 4, 10: 6, 11: 7, 12: 9, 13: 15}
BUS_VOLTAGE_KINDS = {5, 6, 7, 9, 10, 11, 12, 13}


def table_of(kind):
    if kind in (3, 8):
        return list(POSITION_ITEMS)
    items = list(BASE_ITEMS[:ITEM_COUNTS[kind]])
    if kind == 1:
        # Row 14: the machine speed, whose unit comes from a digit of the amplifier's memory.
        items[14] = ("Machine speed", "m/min")
    if kind == 2:
        # An ordinary item of this name is read like every other item on this kind.
        items[14] = BUS_VOLTAGE
    if kind in BUS_VOLTAGE_KINDS:
        items.append(BUS_VOLTAGE)
    return items


def monitor_record(number, name, unit):
    prefix = f"M{number % 100:02d}".encode("ascii")
    body = prefix + name.encode("cp932").ljust(35) + unit.encode("cp932").ljust(6)
    assert len(body) == 44, (name, unit)
    return body + b"\r\n"


def write_monitor_tables(ctx):
    idx, dat = b"", b""
    record = 0
    for kind in KINDS:
        idx += fixed(f"{record + 1:05d}", 7)
        for i, (name, unit) in enumerate(table_of(kind)):
            record += 1
            dat += monitor_record(i, name, unit)
    ctx.write_bytes("monitor.idx", idx)
    ctx.write_bytes("monitor.dat", dat)


def rgb(r, g, b):
    return r | (g << 8) | (b << 16)


class WmfWriter:
    """A Windows metafile with a placeable header, built record by record."""

    def __init__(self, width, height, units_per_inch):
        self.width, self.height, self.inch = width, height, units_per_inch
        self.records = []
        self.objects = 0
        self.window(0, 0, width, height)

    def record(self, function, fmt="", *values, raw=b""):
        params = struct.pack("<" + fmt, *values) + raw
        if len(params) % 2:
            params += b"\0"
        self.records.append(struct.pack("<IH", 3 + len(params) // 2, function) + params)

    def window(self, x, y, w, h):
        self.record(0x020B, "hh", y, x)  # SETWINDOWORG
        self.record(0x020C, "hh", h, w)  # SETWINDOWEXT

    def _new_object(self):
        self.objects += 1
        return self.objects - 1

    def pen(self, color, width=0, style=0):
        self.record(0x02FA, "HhhI", style, width, 0, color)  # CREATEPENINDIRECT
        return self._new_object()

    def brush(self, color, style=0, hatch=0):
        self.record(0x02FC, "HIH", style, color, hatch)  # CREATEBRUSHINDIRECT
        return self._new_object()

    def font(self, height, face="Arial", weight=400):
        name = face.encode("cp932")[:31] + b"\0"
        self.record(0x02FB, "hhhhhBBBBBBBB", height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, raw=name)
        return self._new_object()

    def select(self, index):
        self.record(0x012D, "H", index)

    def delete(self, index):
        self.record(0x01F0, "H", index)

    def rectangle(self, left, top, right, bottom):
        self.record(0x041B, "hhhh", bottom, right, top, left)

    def ellipse(self, left, top, right, bottom):
        self.record(0x0418, "hhhh", bottom, right, top, left)

    def line(self, x1, y1, x2, y2):
        self.record(0x0214, "hh", y1, x1)  # MOVETO
        self.record(0x0213, "hh", y2, x2)  # LINETO

    def _points(self, function, points):
        flat = [c for p in points for c in p]
        self.record(function, "h" + "h" * len(flat), len(points), *flat)

    def polyline(self, points):
        self._points(0x0325, points)

    def polygon(self, points):
        self._points(0x0324, points)

    def text(self, x, y, text, color=0, align=0):
        raw = text.encode("cp932")
        self.record(0x0209, "I", color)  # SETTEXTCOLOR
        self.record(0x012E, "H", align)  # SETTEXTALIGN
        self.record(0x0102, "H", 1)  # SETBKMODE transparent
        padded = raw + (b"\0" if len(raw) % 2 else b"")
        self.record(0x0521, "h", len(raw), raw=padded + struct.pack("<hh", y, x))  # TEXTOUT

    def bytes(self):
        body = b"".join(self.records) + struct.pack("<IH", 3, 0)  # EOF
        max_record = max(len(r) for r in self.records) // 2
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, self.objects, max_record, 0)
        placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, self.width, self.height, self.inch, 0)
        checksum = 0
        for (word,) in struct.iter_unpack("<H", placeable):
            checksum ^= word
        return placeable + struct.pack("<H", checksum) + header + body


# Colours of the setting pictures; the player's tests look for them.
USED = rgb(0, 160, 0)
UNUSED = rgb(208, 208, 208)
FRAME = rgb(32, 32, 96)
BACKGROUND = rgb(255, 255, 255)


def setting_picture(digits_used, band_text):
    """Three digit boxes (hundreds, tens, ones); the boxes a value of the band uses are lit."""
    w = WmfWriter(2000, 1200, 1000)
    frame_pen = w.pen(FRAME, 20)
    thin_pen = w.pen(rgb(0, 0, 0), 0)
    background = w.brush(BACKGROUND)
    used = w.brush(USED)
    unused = w.brush(UNUSED)
    pointer = w.brush(rgb(200, 40, 40))
    label_font = w.font(-150, "Arial", 700)

    w.select(frame_pen)
    w.select(background)
    w.rectangle(20, 20, 1980, 1180)
    for box in range(3):
        left = 200 + box * 600
        w.select(used if box >= 3 - digits_used else unused)
        w.rectangle(left, 200, left + 400, 800)
    # The lamp shows that the value is inside the band.
    w.select(used)
    w.ellipse(100, 900, 300, 1100)
    # A bracket under the digits in use, and a pointer to it.
    first = 200 + (3 - digits_used) * 600
    w.select(thin_pen)
    w.polyline([(first, 850), (first, 880), (1800, 880), (1800, 850)])
    w.select(pointer)
    w.polygon([(1000, 900), (940, 1000), (1060, 1000)])
    w.line(400, 1150, 1800, 1150)
    w.select(label_font)
    w.text(1400, 930, band_text, rgb(0, 0, 0), align=6)  # centred, top
    w.delete(pointer)
    return w.bytes()


def build(ctx):
    write_monitor_tables(ctx)
    ctx.write_bytes("setting1.wmf", setting_picture(1, "0 - 9"))
    ctx.write_bytes("setting2.wmf", setting_picture(2, "10 - 99"))
    ctx.write_bytes("setting3.wmf", setting_picture(3, "100 -"))
