#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The address merge through tessary-batch: CPU time, wall time and peak memory.

The job is the one of compare_glabels.py (written by the address_job program): five data
fields, a numbered label and a rectangle on an A4 sheet of 3 x 8 labels, merged with N
records. Each job runs --runs times as a child process; the script reports the minimum and
the median of its CPU time (user + system, getrusage of the child), its wall time and its
peak resident memory, for a PDF file and, with --png DPI, for one PNG file per page.

    bench/print/merge_bench.py [--build DIR] [--records 1000,10000,100000] [--runs 3]
                               [--png 300] [--png-records 1000] [--keep]

CPU time is the figure to compare on a shared machine: wall time counts the waits for the
other programs running at the same time.
"""
import argparse
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LABELS_PER_SHEET = 24


def run(cmd, cwd, env):
    """Runs cmd; answers (wall seconds, CPU seconds, peak RSS in MB)."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{cmd[0]} failed ({code}):\n{err.decode(errors='replace')}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def report(n, kind, results, pages, size_mb):
    walls = [r[0] for r in results]
    cpus = [r[1] for r in results]
    peaks = [r[2] for r in results]
    print(f"{n:>8} {kind:<8} {min(cpus):>8.2f} {statistics.median(cpus):>8.2f} {min(walls):>8.2f} "
          f"{statistics.median(walls):>8.2f} {n / min(cpus):>10.0f} {max(peaks):>8.1f} {pages:>6} {size_mb:>8.2f}")
    sys.stdout.flush()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(os.path.join(here, "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.environ.get("TESSARY_BUILD_DIR", os.path.join(root, "build")))
    ap.add_argument("--batch", help="the tessary-batch to measure (default: the one of --build)")
    ap.add_argument("--records", default="1000,10000,100000")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--png", type=int, default=0, help="also the PNG job at this resolution")
    ap.add_argument("--png-records", default="1000")
    ap.add_argument("--keep", action="store_true", help="keep the job folders")
    args = ap.parse_args()

    job_tool = os.path.join(args.build, "address_job")
    batch = args.batch or os.path.join(args.build, "tessary-batch")
    for path in (job_tool, batch):
        if not os.path.exists(path):
            sys.exit(f"{path} is missing: build the project first (scripts/test or cmake --build)")

    print(f"{'records':>8} {'output':<8} {'cpu min':>8} {'cpu med':>8} {'wall min':>8} {'wall med':>8} "
          f"{'labels/s':>10} {'peak MB':>8} {'pages':>6} {'out MB':>8}")
    jobs = [(int(n), "pdf") for n in args.records.split(",") if n]
    if args.png:
        jobs += [(int(n), "png") for n in args.png_records.split(",") if n]
    for n, kind in jobs:
        work = tempfile.mkdtemp(prefix=f"tessary-merge-{n}-")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_RUNTIME_DIR=work)
        subprocess.run([job_tool, work, str(n)], check=True, env=env, stderr=subprocess.DEVNULL)
        if kind == "pdf":
            out = os.path.join(work, "labels.pdf")
            cmd = [batch, "address.dgn", "--data", "members.mdb", "--unit", "data", "--all", "-o", out]
        else:
            out = os.path.join(work, "pages")
            cmd = [batch, "address.dgn", "--data", "members.mdb", "--unit", "data", "--all", "-o", out, "--png",
                   "--dpi", str(args.png)]
        results = [run(cmd, work, env) for _ in range(args.runs)]
        if kind == "pdf":
            pages, size = None, os.path.getsize(out)
            info = subprocess.run(["pdfinfo", out], capture_output=True, text=True).stdout if shutil.which(
                "pdfinfo") else ""
            for line in info.splitlines():
                if line.startswith("Pages:"):
                    pages = int(line.split()[1])
        else:
            files = sorted(os.listdir(out))
            pages, size = len(files), sum(os.path.getsize(os.path.join(out, f)) for f in files)
        expected = math.ceil(n / LABELS_PER_SHEET)
        if pages is not None and pages != expected:
            sys.exit(f"{kind}: {pages} pages, expected {expected}")
        report(n, kind, results, pages if pages is not None else expected, size / 1048576)
        if args.keep:
            print(f"         job kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
