#!/usr/bin/env python3
"""Scores ormix and zbarimg against a corpus manifest (see compare_zbar.sh).

Each tool reads all selected images in one process (so start-up is paid once); its wall time divided by the
number of images is its time per image. A result counts when its symbology and text equal an expected symbol of
the image (each expected symbol at most once). ZBar's own conventions are undone before comparing: UPC-A is
reported as EAN-13 with a leading 0, UPC-E as the EAN-13 of its UPC-A expansion, Code 39 full-ASCII pairs are left raw, GS1 data has no parentheses.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import time
import xml.etree.ElementTree as ET
from collections import defaultdict

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gtin_digits import upce_to_ean13  # noqa: E402
from zbar_results import gs1_plain, zbar_candidates  # noqa: E402

ap = argparse.ArgumentParser()
ap.add_argument("--ormix", required=True)
ap.add_argument("--corpus", required=True)
ap.add_argument("--level", default="hard")
ap.add_argument("--formats", required=True)
ap.add_argument("--repeat", type=int, default=1, help="timing runs; the fastest counts")
ap.add_argument("--restrict", action="store_true", help="ormix reads only the compared formats")
args = ap.parse_args()

formats = args.formats.split(",")
entries = []
for line in open(os.path.join(args.corpus, "manifest.jsonl")):
    e = json.loads(line)
    if e["level"] == args.level and e["symbols"] and all(s["format"] in formats for s in e["symbols"]):
        entries.append(e)
files = [os.path.join(args.corpus, e["file"]) for e in entries]


def timed(cmd):
    best, out = None, None
    for _ in range(args.repeat):
        t = time.perf_counter()
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        dt = time.perf_counter() - t
        if best is None or dt < best:
            best, out = dt, p.stdout
    return best, out


def score(results_per_file):
    tally = defaultdict(lambda: [0, 0, 0])  # format -> found, expected, unmatched
    for e, f in zip(entries, files):
        expected = [[s["format"], s["text"], False] for s in e["symbols"]]
        for s in expected:
            tally[s[0]][1] += 1
        for cands in results_per_file.get(f, []):
            hit = None
            for s in expected:
                if not s[2] and ((s[0], s[1]) in cands or (s[0] == "UPC-E" and ("EAN-13", upce_to_ean13(s[1])) in cands)
                                 or any(
                        c[0] == s[0] and c[1].replace("\x1d", "") == gs1_plain(s[1]) for c in cands)):
                    hit = s
                    break
            if hit:
                hit[2] = True
                tally[hit[0]][0] += 1
            else:
                tally[expected[0][0]][2] += 1
    return tally


# ormix
t_ormix, out = timed([args.ormix, "read", "--json"] + (["--formats", args.formats] if args.restrict else []) + files)
ormix_results = defaultdict(list)
for line in out.decode("utf-8").splitlines():
    j = json.loads(line)
    ormix_results[j["file"]].append({(j["format"], j["text"])})

# zbar
t_zbar, out = timed(["zbarimg", "-q", "--xml"] + files)
zbar_results = defaultdict(list)
xml = out.decode("utf-8", "replace")
for src in re.findall(r"<source href='(.*?)'>(.*?)</source>", xml, re.S):
    href, body = src
    for m in re.finditer(r"<symbol type='(.*?)'.*?<data(?: format='base64')?><!\[CDATA\[(.*?)\]\]></data>", body,
                         re.S):
        zbar_results[href].append(zbar_candidates(m.group(1), m.group(2)))

so, sz = score(ormix_results), score(zbar_results)
n = len(files)
print("%d %s images" % (n, args.level))
print("%-10s %8s %8s %10s %10s" % ("symbology", "ormix", "zbar", "ormix-false", "zbar-unmatched"))
tot = [0, 0, 0]
for fmt in formats:
    o, z = so[fmt], sz[fmt]
    print("%-10s %4d/%-3d %4d/%-3d %10d %10d" % (fmt, o[0], o[1], z[0], z[1], o[2], z[2]))
    tot[0] += o[0]
    tot[1] += z[0]
    tot[2] += o[1]
print("%-10s %4d/%-3d %4d/%-3d" % ("all", tot[0], tot[2], tot[1], tot[2]))
print("ms per image: ormix %.1f, zbarimg %.1f, ratio zbar/ormix %.2f" %
      (1000 * t_ormix / n, 1000 * t_zbar / n, t_zbar / t_ormix))
