#!/usr/bin/env python3
"""Reads the clean linear images of the corpus turned every few degrees (and inverted) with `ormix read` and ZBar's
zbarimg, and prints per symbology and angle range how many symbols each read with the exact text.

Usage: bench/compare_turned.py [--ormix PATH] [--corpus DIR] [--step DEG] [--jobs N] [--inverted]
Needs ImageMagick's convert and zbarimg (tools/install-deps.sh --bench)."""
import argparse
import collections
import concurrent.futures
import json
import os
import subprocess
import tempfile
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from gtin_digits import upce_to_ean13  # noqa: E402

LINEAR = ["EAN-13", "EAN-8", "UPC-A", "UPC-E", "Code128", "Code39", "Code93", "Codabar", "ITF"]
# ZBar's names and text forms of the same symbols
ZBAR = {"EAN-13": "EAN-13", "EAN-8": "EAN-8", "UPC-A": "EAN-13", "UPC-E": "EAN-13", "Code128": "CODE-128",
        "Code39": "CODE-39", "Code93": "CODE-93", "Codabar": "Codabar", "ITF": "I2/5"}

ap = argparse.ArgumentParser()
ap.add_argument("--ormix", default=os.path.join(os.path.dirname(__file__), "..", "build", "release", "cli", "ormix"))
ap.add_argument("--corpus", default=os.path.join(os.path.dirname(__file__), "..", "..", "shared", "corpus"))
ap.add_argument("--step", type=int, default=5)
ap.add_argument("--jobs", type=int, default=8)
ap.add_argument("--inverted", action="store_true", help="light bars on dark, upright")
ap.add_argument("--formats", default=",".join(LINEAR), help="the symbologies to compare (default: every linear one)")
args = ap.parse_args()

entries = [json.loads(l) for l in open(os.path.join(args.corpus, "manifest.jsonl"))]
wanted = args.formats.split(",")
entries = [e for e in entries if e["level"] == "clean" and e["symbols"] and all(s["format"] in wanted for s in e["symbols"])]
angles = [0] if args.inverted else list(range(0, 180, args.step))



def zbar_text(s):
    # ZBar gives UPC-A and UPC-E as EAN-13 (UPC-E expanded to UPC-A), with a leading 0
    if s["format"] == "UPC-A":
        return "0" + s["text"]
    if s["format"] == "UPC-E":
        return upce_to_ean13(s["text"])
    return s["text"]


def job(tmp, e, angle):
    src = os.path.join(args.corpus, e["file"])
    out = os.path.join(tmp, f"{os.path.basename(e['file'])}-{angle}.png")
    op = ["-negate"] if args.inverted else ["-background", "white", "-rotate", str(angle)]
    subprocess.run(["convert", src, *op, out], check=True)
    t0 = time.perf_counter()
    r = subprocess.run([args.ormix, "read", "--json", out], capture_output=True, text=True)
    t1 = time.perf_counter()
    z = subprocess.run(["zbarimg", "--nodbus", "-q", out], capture_output=True, text=True)
    t2 = time.perf_counter()
    os.remove(out)
    ormix = [(j["format"], j["text"]) for j in map(json.loads, r.stdout.splitlines()) if "format" in j]
    zbar = [tuple(l.split(":", 1)) for l in z.stdout.splitlines() if ":" in l]
    res = []
    for s in e["symbols"]:
        o = (s["format"], s["text"]) in ormix or (s["format"] == "UPC-A" and ("EAN-13", "0" + s["text"]) in ormix)
        zb = (ZBAR[s["format"]], zbar_text(s)) in zbar
        res.append((s["format"], angle, o, zb))
    falses = [f for f, t in ormix if (f, t) not in [(s["format"], s["text"]) for s in e["symbols"]]
              and not (f == "EAN-13" and any(s["format"] == "UPC-A" and "0" + s["text"] == t for s in e["symbols"]))]
    return res, falses, t1 - t0, t2 - t1


tally = collections.defaultdict(lambda: [0, 0, 0])
falses = collections.Counter()
times = [[], []]
with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
    for res, f, to, tz in pool.map(lambda ea: job(tmp, *ea), [(e, a) for e in entries for a in angles]):
        falses.update(f)
        times[0].append(to), times[1].append(tz)
        for fmt, angle, o, zb in res:
            band = "inverted" if args.inverted else f"{(angle // 30) * 30:3}-{(angle // 30) * 30 + 25:3}"
            for key in [(fmt, band), (fmt, "all"), ("all", band), ("all", "all")]:
                t = tally[key]
                t[0] += 1
                t[1] += o
                t[2] += zb

bands = sorted({b for _, b in tally if b != "all"}) + ["all"]
print(f"{'symbology':10} " + " ".join(f"{b:>17}" for b in bands))
for fmt in LINEAR + ["all"]:
    cells = []
    for b in bands:
        n, o, zb = tally.get((fmt, b), [0, 0, 0])
        cells.append(f"{o:5}/{zb:5} of {n:4}" if n else " " * 17)
    print(f"{fmt:10} " + " ".join(cells))
times[0].sort(), times[1].sort()
print(f"cells: Ormix/ZBar of symbols; {len(times[0])} images; false results of Ormix: {sum(falses.values())} {dict(falses)}; median ms per image "
      f"(whole process): Ormix {1000 * times[0][len(times[0]) // 2]:.1f}, ZBar {1000 * times[1][len(times[1]) // 2]:.1f}")
