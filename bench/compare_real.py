#!/usr/bin/env python3
"""Scores `ormix read` and ZBar's zbarimg on the real photographs (../shared/corpus-real), set by set.

A symbol counts as read when a result has its format and its text (or one of its alt_texts); symbols whose text is
not known are left out of the counts. On a picture marked complete, every result that matches no listed symbol is
false; elsewhere it is only unlisted. Each tool reads every photo in a process of its own, and the median of those
times, less the tool's start-up (the median of reading a 1x1 image), is its time per photo.

Usage: bench/compare_real.py [--ormix BIN] [--corpus DIR] [--sets a,b] [--list-misses]
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
from collections import defaultdict

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tools"))
sys.path.insert(0, here)
from gtin_digits import upce_to_ean13  # noqa: E402
from zbar_results import zbar_candidates  # noqa: E402

ap = argparse.ArgumentParser()
ap.add_argument("--ormix", default=os.path.join(here, "..", "build", "release", "cli", "ormix"))
ap.add_argument("--corpus", default=os.path.join(here, "..", "..", "shared", "corpus-real"))
ap.add_argument("--sets", default="quagga2-fixtures,muenster-acres-blur05")
ap.add_argument("--no-zbar", action="store_true", help="score ormix only")
ap.add_argument("--list-misses", action="store_true", help="print the symbols ormix missed and its false results")
args = ap.parse_args()

if not args.no_zbar and subprocess.run(["sh", "-c", "command -v zbarimg"], stdout=subprocess.DEVNULL).returncode:
    sys.exit("zbarimg is missing: run tools/install-deps.sh")


def run(cmd):
    t = time.perf_counter()
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return time.perf_counter() - t, p.stdout.decode("utf-8", "replace")


def ormix_read(path):
    dt, out = run([args.ormix, "read", "--json", path])
    results = []
    for line in out.splitlines():
        j = json.loads(line)
        if "format" in j:
            cands = {(j["format"], j["text"])}
            if j["format"] == "EAN-13" and j["text"].startswith("0"):
                cands.add(("UPC-A", j["text"][1:]))
            results.append(cands)
    return dt, results


def zbar_read(path):
    dt, out = run(["zbarimg", "-q", "--xml", path])
    results = []
    for m in re.finditer(r"<symbol type='(.*?)'.*?<data(?: format='base64')?><!\[CDATA\[(.*?)\]\]></data>", out, re.S):
        results.append(zbar_candidates(m.group(1), m.group(2)))
    return dt, results


def startup(read):
    with tempfile.TemporaryDirectory() as d:
        blank = os.path.join(d, "blank.pgm")
        with open(blank, "wb") as f:
            f.write(b"P5\n1 1\n255\n\xff")
        return statistics.median(read(blank)[0] for _ in range(7))


def matches(symbol, cands):
    texts = [symbol["text"]] + symbol.get("alt_texts", [])
    for t in texts:
        if (symbol["format"], t) in cands:
            return True
        if symbol["format"] == "UPC-E" and ("EAN-13", upce_to_ean13(t)) in cands:
            return True
    return False


def score(entry, results):
    """(read, known, false, missed symbols, false results) for one photo."""
    known = [s for s in entry["symbols"] if s["text"] is not None]
    taken = [False] * len(entry["symbols"])
    unmatched = []
    for cands in results:
        for i, s in enumerate(entry["symbols"]):
            if not taken[i] and (s["text"] is None and any(c[0] == s["format"] for c in cands) or
                                 s["text"] is not None and matches(s, cands)):
                taken[i] = True
                break
        else:
            unmatched.append(cands)
    read = sum(1 for i, s in enumerate(entry["symbols"]) if taken[i] and s["text"] is not None)
    missed = [s for i, s in enumerate(entry["symbols"]) if not taken[i] and s["text"] is not None]
    false = unmatched if entry.get("complete") else []
    return read, len(known), len(false), missed, false


tools = [("ormix", ormix_read)] + ([] if args.no_zbar else [("zbarimg", zbar_read)])
base = {name: startup(read) for name, read in tools}
print("start-up ms: " + ", ".join("%s %.1f" % (name, 1000 * base[name]) for name, _ in tools))
print("%-24s %-8s %9s %7s %6s %10s" % ("set", "tool", "read", "%", "false", "median ms"))
for set_name in args.sets.split(","):
    folder = os.path.join(args.corpus, set_name)
    entries = [json.loads(line) for line in open(os.path.join(folder, "manifest.jsonl"))]
    for name, read in tools:
        total = defaultdict(int)
        times = []
        for e in entries:
            dt, results = read(os.path.join(folder, e["file"]))
            times.append(max(0.0, dt - base[name]))
            r, k, f, missed, false = score(e, results)
            total["read"] += r
            total["known"] += k
            total["false"] += f
            if args.list_misses and name == "ormix":
                for s in missed:
                    print("  missed %s: %s %s" % (e["file"], s["format"], s["text"]))
                for c in false:
                    print("  FALSE  %s: %s" % (e["file"], sorted(c)[0]))
        print("%-24s %-8s %4d/%-4d %6.1f%% %6d %10.1f" % (
            set_name, name, total["read"], total["known"], 100.0 * total["read"] / max(1, total["known"]),
            total["false"], 1000 * statistics.median(times)))
