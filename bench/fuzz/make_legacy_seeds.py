#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes designs of the older 5.0 format, built from its layout tables: the seeds of the
# older-format fuzz target (seeds-legacy/) and the fixtures of its tests
# (tests/files/fixtures/legacy/).
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
fixtures = os.path.join(here, "..", "..", "tests", "files", "fixtures", "legacy")
seeds = os.path.join(here, "seeds-legacy")


def i32(*values):
    return b"".join(struct.pack("<i", v) for v in values)


def counted(text):
    data = text.encode("cp949")
    return i32(len(data) + 1) + data + b"\0"


def color(r, g, b):
    return bytes([r, g, b])


def font(height=-16, weight=400, italic=0, underline=0, strike=0, face="Arial"):
    return (i32(height, 0, 0, 0, weight) + bytes([italic, underline, strike]) + b"\0" * 5
            + face.encode("cp949").ljust(32, b"\0")[:32])


def header(data_file=None, across=2, down=7, width=991, height=381, left=47, top=151, gap_across=25,
           gap_down=0, corner=0, label_color=(255, 255, 255), hole=0, hole_corner=0,
           description="Address 2x7", landscape=0):
    out = b"KalbrixTessary 5.0 Design File  " + b"\0" * 5
    if data_file:
        out += i32(1) + counted(data_file) + counted("") + b"\0" * 5
    else:
        out += i32(0)
    out += counted("Laser") + counted("L7163")
    out += i32(across, down, width, height, left, top, gap_across, gap_down, corner)
    out += i32(*label_color) + i32(hole, 0, 0, 0, hole_corner)
    out += counted(description) + i32(landscape)
    return out + b"\0" * 8


def head(left, top, right, bottom, kind):
    return i32(left, top, right, bottom, kind)


def pen(c=(0, 0, 0), width=3):
    return color(*c) + b"\0" + i32(width)


def fill(c=(255, 255, 255), flag=0, pattern=0):
    return color(*c) + bytes([flag]) + i32(pattern)


def text_label(box, text, align=0, fg=(0, 0, 128), bg=(255, 255, 0), transparent=False, height=-16):
    data = text.encode("cp949")
    out = head(*box, 2) + color(*fg) + b"\0" * 5 + i32(len(data)) + font(height=height)
    out += color(*bg) + bytes([128 if transparent else 0]) + b"\0" * 8 + i32(align) + b"\0" * 8
    if data:
        out += data + b"\0"
    return out


def data_field(box, field, align=0, fg=(0, 0, 0)):
    name = field.encode("cp949")
    out = head(*box, 1) + color(*fg) + b"\0" + i32(0) + b"\0" * 4 + i32(len(name)) + i32(0)
    out += font(height=-13, weight=700) + b"\0" * 192 + color(255, 255, 255) + bytes([128]) + b"\0" * 8
    return out + i32(align) + b"\0" * 12 + name + b"\0"


def barcode_body(code, text, show_text=True):
    return (i32(code) + b"\0" * 12 + i32(0 if show_text else 1) + b"\0" * 24 + color(0, 0, 0) + b"\0"
            + color(255, 255, 255) + b"\0" + b"\0" * 4 + text.encode().ljust(48, b"\0")[:48])


def data_barcode(box, field, code=9):
    name = field.encode("cp949")
    out = head(*box, 1) + color(0, 0, 0) + b"\0" + i32(0) + b"\0" * 4 + i32(len(name)) + i32(1)
    out += font() + barcode_body(code, "") + b"\0" * 116
    return out + name + b"\0"


def fixed_barcode(box, text, code=0):
    out = head(*box, 3) + b"\0" * 8 + i32(len(text)) + font() + color(255, 255, 255) + b"\0"
    out += barcode_body(code, text) + b"\0" * 96
    return out + text.encode() + b"\0"


def polyline(points, width=5, closed=False):
    xs = [p[0] for p in points] or [0]
    ys = [p[1] for p in points] or [0]
    out = head(min(xs), min(ys), max(xs), max(ys), 9 if closed else 4) + color(255, 0, 0) + b"\0" + i32(0)
    out += i32(len(points), width)
    if closed:
        out += b"\0" * 8
    for x, y in (points or [(0, 0)]):
        out += i32(x, y)
    return out


def shape(box, kind, corner=(0, 0), fill_args=None):
    out = head(*box, kind) + pen() + fill(**(fill_args or {}))
    if kind == 7:
        out += i32(*corner)
    return out


def skipped(n=2):
    return head(0, 0, 10, 10, 5) + b"\0" * 8 + i32(n) + b"\0" * (8 * n) + b"\0" * 4


def marker(m):
    return head(0, 0, 0, 0, 99) + b"\0" * 8 + i32(m)


def picture(box, fmt, data):
    return head(*box, 10) + b"\0" * 4 + bytes([fmt, 0, 2, 0]) + b"\0" * 4 + i32(len(data)) + b"\0" * 4 + data


def packed_bitmap():
    # 2 x 2 pixels, 24 bits: info header, then rows bottom-up padded to 4 bytes.
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, 16, 2835, 2835, 0, 0)
    rows = bytes([0, 0, 255, 0, 255, 0]) + b"\0\0" + bytes([255, 0, 0, 255, 255, 255]) + b"\0\0"
    return info + rows


def metafile():
    # A plain Windows metafile: header, a rectangle record, the end record.
    records = struct.pack("<IHhhhh", 7, 0x041B, 90, 90, 10, 10) + struct.pack("<IH", 3, 0)
    size_words = (18 + len(records)) // 2
    return struct.pack("<HHHIHIH", 1, 9, 0x0300, size_words, 0, 7, 0) + records


files = {
    "header-only.dgn": header(),
    "groups.dgn": header() + marker(2) + shape((10, 10, 200, 100), 6) + marker(2)
    + shape((20, 20, 80, 60), 8) + shape((100, 20, 180, 60), 8),
    "polylines.dgn": header() + polyline([(100, 100), (300, 100), (300, 250), (100, 250)])
    + polyline([(50, 300), (250, 320)]) + polyline([(400, 50), (600, 50), (500, 200)], closed=True),
    "kind5-in-group.dgn": header() + marker(2) + skipped() + text_label((10, 10, 300, 80), "alone"),
    "text-empty.dgn": header() + text_label((10, 10, 300, 80), "") + text_label((10, 100, 300, 180), "Hello", 16),
    "data.dgn": header(data_file="C:/Data/주소록.mdb") + data_field((10, 10, 500, 60), "Name", 11)
    + data_barcode((10, 80, 500, 200), "Zip", 9) + fixed_barcode((10, 220, 500, 340), "4901234567894", 0),
    "shapes.dgn": header(corner=30, hole=50, hole_corner=10) + shape((10, 10, 300, 200), 7, (40, 60))
    + shape((320, 10, 600, 200), 6, fill_args={"flag": 128}) + shape((10, 220, 300, 360), 8, fill_args={"pattern": 6})
    + text_label((320, 220, 900, 360), "주소 라벨", 2, transparent=True, height=-21),
    "pictures.dgn": header() + picture((10, 10, 200, 200), ord("f"), packed_bitmap())
    + picture((220, 10, 400, 200), ord("g"), metafile()) + picture((420, 10, 600, 200), ord("f"), b"junk"),
    "damaged.dgn": header() + text_label((10, 10, 300, 80), "kept") + head(0, 0, 10, 10, 2) + b"\0" * 7,
    "unknown-kind.dgn": header() + shape((10, 10, 300, 200), 6) + head(0, 0, 10, 10, 42) + shape((10, 10, 50, 50), 8),
}

for folder in (fixtures, seeds):
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
