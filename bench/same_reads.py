#!/usr/bin/env python3
"""Runs two builds of `ormix read --json` over every image under the given folders and lists the images on which
their results (format and text) differ, and those where only positions differ (a speed change that keeps every
result shows none), with each build's total user+system CPU
time, measured side by side in the same run.

Usage: bench/same_reads.py OLD_BIN NEW_BIN DIR... [--jobs 4] [--args "--formats X"]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ap = argparse.ArgumentParser()
ap.add_argument("old")
ap.add_argument("new")
ap.add_argument("dirs", nargs="+")
ap.add_argument("--jobs", type=int, default=4)
ap.add_argument("--args", default="", help="extra options for both builds")
args = ap.parse_args()

EXTS = (".png", ".jpg", ".jpeg", ".pgm", ".ppm", ".pbm", ".pnm")
files = sorted(os.path.join(r, f) for d in args.dirs for r, _, fs in os.walk(d) for f in fs if f.lower().endswith(EXTS))


def run(binary, path):
    cmd = [binary, "read", "--json"] + args.args.split() + [path]
    # os.wait4 gives the child's own CPU time, unaffected by the other jobs
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = p.stdout.read()
    _, status, ru = os.wait4(p.pid, 0)
    p.returncode = status
    return out.decode("utf-8", "replace"), ru.ru_utime + ru.ru_stime


def both(path):
    return path, run(args.old, path), run(args.new, path)


def reads(out):
    res = []
    for line in out.splitlines():
        try:
            j = json.loads(line)
        except ValueError:
            res.append(("?", line))
            continue
        res.append((j.get("format", "error"), j.get("text", j.get("error", ""))))
    return sorted(res)


cpu = [0.0, 0.0]
times = [[], []]
differ = moved = 0
with ThreadPoolExecutor(args.jobs) as ex:
    for path, (a, ta), (b, tb) in ex.map(both, files):
        cpu[0] += ta
        cpu[1] += tb
        times[0].append(ta)
        times[1].append(tb)
        ra, rb = reads(a), reads(b)
        if ra != rb:
            differ += 1
            print("DIFF", path)
            print("  only old:", [r for r in ra if r not in rb])
            print("  only new:", [r for r in rb if r not in ra])
        elif sorted(a.splitlines()) != sorted(b.splitlines()):
            moved += 1
            print("POSITION", path)
n = max(1, len(files))
med = [1000 * statistics.median(t) if t else 0 for t in times]
print("%d images, %d with other results, %d with the same results at other positions; CPU ms per image: old %.1f, "
      "new %.1f (median %.1f, %.1f)" % (len(files), differ, moved, 1000 * cpu[0] / n, 1000 * cpu[1] / n, med[0], med[1]))
sys.exit(1 if differ else 0)
