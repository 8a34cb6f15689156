#!/usr/bin/python3
"""Writes the seeds of image_command_fuzz (bench/fuzz/seeds-image_command): small BMP, PNG,
GIF and JPEG pictures under every command of the table, some with values and a region (the
layout is in ImageCommandInput.h). The JPEG comes from tessary-batch when it is built."""
import os, struct, subprocess, sys, tempfile, zlib

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "seeds-image_command")
os.makedirs(out, exist_ok=True)

W, H = 12, 8
pixels = [[((x * 20) % 256, (y * 30) % 256, ((x + y) * 15) % 256) for x in range(W)] for y in range(H)]

def bmp():
    row = (W * 3 + 3) & ~3
    data = b"".join(b"".join(bytes((b, g, r)) for r, g, b in pixels[y]) + b"\0" * (row - W * 3) for y in reversed(range(H)))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data

def png():
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in pixels[y]) for y in range(H))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")

GIF = bytes.fromhex("47494638396101000100800000ff000000000021f90401000000002c00000000010001000002024401003b")

def jpeg():
    batch = os.path.join(here, "..", "..", "build", "tessary-batch")
    if not os.path.exists(batch):
        return None
    with tempfile.TemporaryDirectory() as d:
        src, dst = os.path.join(d, "in.png"), os.path.join(d, "out.jpg")
        open(src, "wb").write(png())
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        if subprocess.run([batch, "--image-command", "2020", src, dst], env=env).returncode != 0:
            return None
        return open(dst, "rb").read()

# The table's order of codes (ImageCommands()).
CODES = [1010, 1020, 1031, 1032, 1033, 1034, 1040, 1050, 1051, 1052, 1060, 1071, 1072, 1073, 1074, 1075, 1076,
         1077, 1078, 1081, 1082, 1083, 1084, 1085, 1086, 1087, 2011, 2012, 2020, 2030, 2040, 2050, 2060, 2070,
         2080, 2091, 2092, 2101, 2102, 2110, 2120, 2130]
pictures = {"bmp": bmp(), "png": png(), "gif": GIF}
j = jpeg()
if j:
    pictures["jpg"] = j
region = struct.pack("<hhhh", 2, 1, 6, 5)
for index, code in enumerate(CODES):
    kind = list(pictures)[index % len(pictures)]
    open(os.path.join(out, f"{code}-{kind}"), "wb").write(bytes((index, 0)) + pictures[kind])
    open(os.path.join(out, f"{code}-region"), "wb").write(bytes((index, 2 | 4)) + region + pictures["png"])
# Values: sizes, a turn, an out-of-range value, a region outside the picture, a damaged picture.
def values(code, *vals):
    return bytes((CODES.index(code), 1 | 8)) + b"".join(struct.pack("<h", v) for v in vals)
open(os.path.join(out, "1050-values"), "wb").write(values(1050, 30, 3) + png())
open(os.path.join(out, "1034-values"), "wb").write(values(1034, 33, 0, 0x7FFF) + png())
open(os.path.join(out, "2040-out-of-range"), "wb").write(values(2040, 500) + png())
open(os.path.join(out, "1060-outside"), "wb").write(bytes((CODES.index(1060), 2)) + struct.pack("<hhhh", 9, 9, 40, 40) + png())
open(os.path.join(out, "truncated-png"), "wb").write(bytes((0, 0)) + png()[:40])
print(out, len(os.listdir(out)), "files")
