#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Side-by-side merge print: Tessary and gLabels 3 on the same job.

The job (written by the address_job program): an address design with five data fields,
a numbered label and a rectangle on an A4 sheet of 3 x 8 labels of 70 x 37 mm, merged
with N generated records into one PDF file. Tessary runs

    tessary-batch address.dgn --data members.mdb --unit data --all -o tessary.pdf

and gLabels (Debian package glabels) runs

    glabels-3-batch -o glabels.pdf address.glabels

on the same records (records.csv). Each program runs as a child process; its wall time
CPU time (user + system) and peak resident memory (getrusage of that child) are reported,
with labels per second and the ratios gLabels / Tessary. On a shared machine compare the
CPU times: wall time also counts the waits for the other programs. Both PDFs are checked for the expected page count and
for the first and last record's name, so the two programs did the same work.

Usage: bench/print/compare_glabels.py [--build DIR] [--records N[,N...]] [--programs tessary,glabels] [--keep]
"""
import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

LABELS_PER_SHEET = 24


def run(cmd, cwd, env):
    """Runs cmd; answers (wall seconds, CPU seconds, peak RSS in MB, stderr text)."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"{cmd[0]} failed ({proc.returncode}):\n{err.decode(errors='replace')}")
    return seconds, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, err.decode(errors="replace")


def pdf_pages(path):
    if shutil.which("pdfinfo"):
        out = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
        m = re.search(r"^Pages:\s+(\d+)", out, re.M)
        if m:
            return int(m.group(1))
    data = open(path, "rb").read()
    return len(re.findall(rb"/Type\s*/Page[^s]", data))


def pdf_has_names(path, names):
    """True when pdftotext finds every name (skipped, True, without poppler-utils)."""
    if not shutil.which("pdftotext"):
        return True
    text = subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True).stdout
    return all(n in text for n in names)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(os.path.join(here, "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.environ.get("TESSARY_BUILD_DIR", os.path.join(root, "build")))
    ap.add_argument("--records", default="1000,10000")
    ap.add_argument("--programs", default="tessary,glabels", help="which programs to run")
    ap.add_argument("--keep", action="store_true", help="keep the job folders")
    args = ap.parse_args()

    job_tool = os.path.join(args.build, "address_job")
    batch = os.path.join(args.build, "tessary-batch")
    glabels = shutil.which("glabels-3-batch")
    programs = args.programs.split(",")
    for path in (job_tool, batch):
        if not os.path.exists(path):
            sys.exit(f"{path} is missing: build the project first (scripts/test or cmake --build)")
    if "glabels" in programs and not glabels:
        sys.exit("glabels-3-batch is missing: apt-get install --no-install-recommends glabels")

    print(f"{'records':>8} {'program':<8} {'seconds':>9} {'cpu s':>8} {'labels/s':>10} {'peak MB':>9} {'pages':>6} "
          f"{'PDF MB':>7}")
    for n in (int(x) for x in args.records.split(",")):
        work = tempfile.mkdtemp(prefix=f"tessary-vs-glabels-{n}-")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_RUNTIME_DIR=work)
        subprocess.run([job_tool, work, str(n)], check=True, env=env, stderr=subprocess.DEVNULL)
        expected_pages = math.ceil(n / LABELS_PER_SHEET)
        first, last = f"Member {1:06d} Kim", f"Member {n:06d} Kim"
        results = {}
        for name, cmd in (
            ("tessary", [batch, "address.dgn", "--data", "members.mdb", "--unit", "data", "--all", "-o", "tessary.pdf"]),
            ("glabels", [glabels, "-o", "glabels.pdf", "address.glabels"]),
        ):
            if name not in programs:
                continue
            seconds, cpu, peak, _ = run(cmd, work, env)
            pdf = os.path.join(work, f"{name}.pdf")
            pages = pdf_pages(pdf)
            if pages != expected_pages or not pdf_has_names(pdf, (first, last)):
                sys.exit(f"{name}: {pages} pages (expected {expected_pages}) or records missing in {pdf}")
            results[name] = (seconds, peak, cpu)
            print(f"{n:>8} {name:<8} {seconds:>9.2f} {cpu:>8.2f} {n / seconds:>10.0f} {peak:>9.1f} {pages:>6} "
                  f"{os.path.getsize(pdf) / 1048576:>7.2f}")
        if len(results) == 2:
            t, g = results["tessary"], results["glabels"]
            print(f"{n:>8} {'ratio':<8} {'glabels / tessary: time':>30} {g[0] / t[0]:.1f}x, "
                  f"CPU {g[2] / t[2]:.1f}x, peak memory {g[1] / t[1]:.1f}x")
        sys.stdout.flush()
        if args.keep:
            print(f"         job kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
