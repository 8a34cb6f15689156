#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes clip files into bench/fuzz/seeds-clip/: the object streams of the design seeds
(a clip file is an object stream without the design's header and sheet record)."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.argv = [sys.argv[0]]
import contextlib
import io

with contextlib.redirect_stdout(io.StringIO()):
    import make_seeds as m  # writes the design seeds again, unchanged

for name, landscape in (("label220.dgn", 1), ("shapes220.dgn", 0), ("barcodes220.dgn", 0), ("groups220.dgn", 0),
                        ("images220.dgn", 0), ("longtext220.dgn", 0)):
    with open(os.path.join(here, "seeds", name), "rb") as f:
        data = f.read()
    prefix = m.header(220) + m.sheet(220, landscape)
    assert data.startswith(prefix), name
    with open(os.path.join(here, "seeds-clip", name.replace(".dgn", ".clp")), "wb") as f:
        f.write(data[len(prefix):])
# Many labels in one group: the selection of a large clip.
with open(os.path.join(here, "seeds-clip", "grouped-labels.clp"), "wb") as f:
    f.write(m.stream(220, [m.label(220, 1) for _ in range(40)] + [m.groups([(1, 0)])]))
print("clip seeds written")
