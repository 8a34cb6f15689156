#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the seeds of edit_fuzz: each design seed behind a short program of edits
(select all, drag, copy, paste, group, align, undo, redo ...), one byte of count and four
bytes per edit, as edit_fuzz reads them."""
import os
import random

here = os.path.dirname(os.path.abspath(__file__))
src = os.path.join(here, "seeds")
dst = os.path.join(here, "seeds-edit")
os.makedirs(dst, exist_ok=True)
rng = random.Random(7)
programs = [
    [(0, 0, 0, 0), (9, 0, 0, 0), (3, 0, 0, 0), (5, 0, 0, 1), (14, 3, 0, 0), (6, 0, 0, 0), (7, 0, 0, 0)],
    [(2, 0, 0, 0), (19, 40, 40, 20), (18, 5, 251, 0), (4, 0, 0, 0), (5, 0, 0, 0), (6, 0, 0, 0), (6, 0, 0, 0)],
    [(0, 0, 0, 0), (13, 0, 0, 1), (17, 3, 3, 0), (13, 0, 0, 0), (11, 0, 0, 0), (8, 0, 0, 0), (6, 0, 0, 0)],
]
for name in sorted(os.listdir(src)):
    data = open(os.path.join(src, name), "rb").read()
    if len(data) > 20000:
        continue
    program = programs[rng.randrange(len(programs))]
    prefix = bytes([len(program)]) + b"".join(bytes(op) for op in program)
    open(os.path.join(dst, name), "wb").write(prefix + data)
