#!/usr/bin/env python3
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
