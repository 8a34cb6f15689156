#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes small design files into bench/fuzz/seeds/ as starting points for the fuzzer."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def ext(v):
    # 80-bit extended real, little-endian: 64-bit significand with explicit integer bit.
    if v == 0:
        return b"\0" * 10
    import math
    m, e = math.frexp(abs(v))
    mant = int(m * (1 << 64)) & 0xFFFFFFFFFFFFFFFF
    se = (e - 1 + 16383) | (0x8000 if v < 0 else 0)
    return struct.pack("<QH", mant, se)


def s(t):
    b = t.encode("cp949")
    return struct.pack("<i", len(b)) + b


def sheet(version, landscape=0):
    out = s("KalBrix") + s("Address Labels") + s("KB-1438") + s("desc") + b"\0"
    if version >= 150:
        out += s("Labels")
    out += s("A4") + b"".join(ext(v) for v in (210, 297, 2, 2))
    out += struct.pack("<IIii", 0xFFFFFF, 0xFFFFFF, 2, 7)
    out += b"".join(ext(v) for v in (4.65, 15.15, 4.65, 15.15, 2.5, 0))
    out += s("") + b"\1" + b"".join(ext(v) for v in (3, 4, 5, 6, 0.5, 0.5))
    if version >= 130:
        out += ext(0) + ext(0) + s("0000000000")
    out += bytes([landscape]) + s("") + s("") + struct.pack("<ii", 3, 0) + s("")
    return out


def header(version):
    h = s("").__class__()
    h = b"KalBrix Tessary 6 Design File" + b" " * 17 + b"\r\n"
    h += struct.pack("<h", version)
    if version >= 200:
        h += b"\1"
    return h


def common(version, group=0):
    out = b"".join(ext(v) for v in (5, 6, 40, 10))
    out += struct.pack("<IB", 0xFFFFFF, 0) + struct.pack("<IB", 0, 0) + ext(0.2) + b"\0"
    out += struct.pack("<i", group)
    if version > 142:
        out += struct.pack("<i", 0) + b"\0"
    if version >= 200:
        out += struct.pack("<i", 0)
    return out


def font():
    return s("Arial") + bytes([12]) + struct.pack("<I", 0) + b"\1"


def label(version, group=0, text="Hello"):
    body = s(text) + bytes([0, 1, 2, 0]) + struct.pack("<I", 0x80000005) + bytes([0])
    if version >= 220:
        body += b"\1" + struct.pack("<i", 1) + ext(0)
    return bytes([0]) + common(version, group) + body + font()


def shapes(version):
    # A line with heads, a rounded rectangle, an ellipse, a gradient and a 2 x 1 table.
    line = bytes([2]) + common(version) + bytes([1, 2]) + ext(1.5) + bytes([5]) + ext(2)
    rect = bytes([4]) + common(version) + ext(2) + ext(3)
    ellipse = bytes([5]) + common(version)
    grad = bytes([14]) + common(version) + struct.pack("<IIBiB", 0xFF0000, 0x00FF00, 2, 50, 1)
    entry = lambda fixed, size: bytes([fixed]) + ext(size) + b"\1" + struct.pack("<I", 0xFFFFFF)
    table = bytes([15]) + common(version) + struct.pack("<ii", 2, 1) + entry(1, 4) + entry(0, 0) + entry(0, 0)
    return [line, rect, ellipse, grad, table]


def barcodes(version):
    # A serial Code 128, a bound postal barcode and a 2D barcode of every kind.
    linear = bytes([7]) + common(version) + bytes([2]) + s("") + bytes([7]) + s("LOT-1") + b"\1\0" + \
        struct.pack("<II", 0xFFFFFF, 0) + font()
    if version >= 110:
        linear += ext(7) + ext(99) + ext(1) + s("N") + s("") + struct.pack("<i", 3) + b"\1"
    zipcode = bytes([8]) + common(version) + b"\1" + s("Zip") + s("135080") + b"\1" + struct.pack("<II", 0xFFFFFF, 0)
    two = lambda kind, options: bytes([16]) + common(version) + b"\0" + s("") + bytes([kind]) + options
    colours = struct.pack("<II", 0xFFFFFF, 0)
    pdf = two(0, s("PDF417 data") + b"\0" + struct.pack("<i", 2) + b"\0" + struct.pack("<iiii", 0, 4, 1, 3) + colours)
    micro = two(1, s("micro") + bytes([0, 1]) + struct.pack("<ii", 1, 3) + colours)
    matrix = two(2, s("matrix") + bytes([1, 5, 0]) + struct.pack("<ii", 4, 30) + colours)
    maxi = two(3, s("maxi") + struct.pack("<iiiiiii", 0, 0, 0, 4, 200, 1, 1) + b"\1" + colours)
    return [linear, zipcode, pdf, micro, matrix, maxi]


def stream(version, records):
    return struct.pack("<h", version) + b"".join(records)


seeds = {
    "empty220.dgn": header(220) + sheet(220) + stream(220, []),
    "label220.dgn": header(220) + sheet(220, 1) + stream(220, [label(220, 5), label(220, 5),
                                                                bytes([19]) + struct.pack("<iii", 1, 5, 0)]),
    "label142.dgn": header(142) + sheet(142) + stream(142, [label(142), bytes([1]) + common(142)]),
    "old120.dgn": header(120) + sheet(120) + stream(120, [label(120)]),
    "shapes220.dgn": header(220) + sheet(220) + stream(220, shapes(220)),
    "barcodes220.dgn": header(220) + sheet(220) + stream(220, barcodes(220)),
    "barcodes100.dgn": header(120) + sheet(120) + stream(100, barcodes(100)),
}


def groups(pairs):
    return bytes([19]) + struct.pack("<i", len(pairs)) + b"".join(struct.pack("<ii", i, p) for i, p in pairs)


# Three labels in groups nested three deep, and a long wrapped caption.
seeds["groups220.dgn"] = header(220) + sheet(220) + stream(
    220, [label(220, 3), label(220, 2), label(220, 1), groups([(3, 2), (2, 1), (1, 0)])])
seeds["longtext220.dgn"] = header(220) + sheet(220) + stream(220, [label(220, 0, "word " * 800)])
page = stream(220, [label(220)])
seeds["pages.dgn"] = header(220)[:-1] + b"\2" + sheet(220) + struct.pack("<h", 220) + \
    struct.pack("<ii", 0, len(page)) + page + struct.pack("<ii", 4, len(page)) + page
for name, data in seeds.items():
    with open(os.path.join(here, "seeds", name), "wb") as f:
        f.write(data)
print(len(seeds), "seeds")

# Regression fixtures: group records no program writes, each refused as damage.
fixtures = os.path.join(here, "..", "..", "tests", "files", "fixtures")
bad = {
    "fuzz-group-cycle.dgn": [label(220, 1), groups([(1, 2), (2, 1)])],
    "fuzz-group-duplicate.dgn": [label(220, 1), groups([(1, 0), (1, 0)])],
    "fuzz-group-deep.dgn": [label(220, 1), groups([(i, i + 1 if i < 20000 else 0) for i in range(1, 20001)])],
}
for name, records in bad.items():
    with open(os.path.join(fixtures, name), "wb") as f:
        f.write(header(220) + sheet(220) + stream(220, records))
print(len(bad), "fixtures")


# --- image records: every picture kind, and the old form of versions up to 130 ---------------

def bmp(w, h, bgr=(0, 0, 255)):
    row = bytes(bgr) * w
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * h
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(pixels), 0, 0, 54) + info + pixels


def ico(w, h):
    mask_row = ((w + 31) // 32) * 4
    dib = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, 0, 0, 0, 0, 0)
    dib += b"\0\0\xff\xff" * (w * h) + b"\0" * (mask_row * h)
    return struct.pack("<HHHBBBBHHII", 0, 1, 1, w, h, 0, 0, 1, 32, len(dib), 22) + dib


def gif():
    return (b"GIF89a" + struct.pack("<HHBBB", 1, 1, 0x80, 0, 0) + b"\xff\x00\xff\x00\x00\x00" +
            b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x02\x44\x01\x00\x3b")


def wmf_body(w, h):
    recs = struct.pack("<IHhh", 5, 0x020B, 0, 0) + struct.pack("<IHhh", 5, 0x020C, h, w)
    recs += struct.pack("<IHHIH", 7, 0x02FC, 0, 0xFF0000, 0) + struct.pack("<IHH", 4, 0x012D, 0)
    recs += struct.pack("<IHhhhh", 7, 0x041B, h, w, 0, 0) + struct.pack("<IH", 3, 0)
    head = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(recs)) // 2, 1, 7, 0)
    return head + recs


def placeable_wmf(w, h, inch):
    head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, w, h, inch, 0)
    checksum = 0
    for i in range(0, 20, 2):
        checksum ^= struct.unpack_from("<H", head, i)[0]
    return head + struct.pack("<H", checksum) + wmf_body(w, h)


def emf(w, h):
    recs = struct.pack("<IIIIII", 39, 24, 1, 0, 0x00FF00, 0) + struct.pack("<III", 37, 12, 1)
    recs += struct.pack("<IIiiii", 43, 24, 0, 0, w // 10, h // 10) + struct.pack("<IIIII", 14, 20, 0, 16, 20)
    head = struct.pack("<II", 1, 88) + struct.pack("<iiii", 0, 0, w // 10 - 1, h // 10 - 1)
    head += struct.pack("<iiii", 0, 0, w, h) + struct.pack("<II", 0x464D4520, 0x10000)
    head += struct.pack("<IIHHIII", 88 + len(recs), 5, 2, 0, 0, 0, 0) + struct.pack("<iiii", 1000, 1000, 100, 100)
    return head + recs


def image(version, kind, data, options=b""):
    body = bytes([kind]) + struct.pack("<i", 1) + b"\0"
    if kind in (1, 2):
        body += data
    elif kind != 0:
        body += struct.pack("<i", len(data)) + data + options
    return bytes([9]) + common(version) + body


def old_image(version, start, kind, data, options=b""):
    # start: the stream position of the record's tag byte.
    head = common(version) + bytes([kind]) + struct.pack("<i", 2) + (b"\1" if version >= 120 else b"")
    end = start + 1 + 4 + len(head) + len(data)
    return bytes([9]) + struct.pack("<i", end) + head + data + options


def jpeg():
    # ImageMagick makes the one JPEG of the seeds when it is installed.
    import shutil
    import subprocess
    if not shutil.which("convert"):
        return None
    return subprocess.run(["convert", "-size", "8x8", "xc:orange", "-interlace", "JPEG", "jpg:-"],
                          capture_output=True, check=True).stdout


image_seeds = {
    "images220.dgn": [image(220, 0, b""), image(220, 1, bmp(3, 2)), image(220, 2, ico(16, 16)),
                      image(220, 3, placeable_wmf(1000, 500, 1000)), image(220, 3, wmf_body(300, 200)),
                      image(220, 3, emf(2540, 1270)), image(220, 5, gif())],
    "image-bmp-lying220.dgn": [image(220, 1, bmp(2, 2)[:18] + struct.pack("<ii", 100000, 100000) + bmp(2, 2)[26:])],
    "image-metafiles220.dgn": [image(220, 3, placeable_wmf(2000, 2000, 1440)), image(220, 3, emf(5000, 3000))],
}
if jpeg():
    image_seeds["image-jpeg220.dgn"] = [image(220, 4, jpeg(), bytes([0, 1, 0, 1, 1]))]
for name, records in image_seeds.items():
    with open(os.path.join(here, "seeds", name), "wb") as f:
        f.write(header(220) + sheet(220) + stream(220, records))
prefix = header(130) + sheet(130)
records = []
pos = len(prefix) + 2
for kind, data in ((1, bmp(4, 4)), (3, placeable_wmf(1000, 1000, 1000)), (2, ico(16, 16))):
    r = old_image(130, pos, kind, data)
    records.append(r)
    pos += len(r)
with open(os.path.join(here, "seeds", "images130.dgn"), "wb") as f:
    f.write(prefix + stream(130, records))
print(len(image_seeds) + 1, "image seeds")
