#!/usr/bin/env python3
"""Scores the PDF417 reader on the shared corpus.

Usage: bench/pdf417_corpus.py ORMIX_CLI CORPUS_DIR [--others]
For every PDF417 image of the manifest, runs `ormix read --json --formats PDF417` and counts the expected symbols
found (format and exact text), the false results (a PDF417 result whose text is not expected) and the time per
image; the hard misses are listed by distortion tag. With --others, also reads every non-PDF417 image and counts
the PDF417 results there (all false).
"""
import argparse
import collections
import json
import os
import subprocess
import time

ap = argparse.ArgumentParser()
ap.add_argument("cli")
ap.add_argument("corpus")
ap.add_argument("--others", action="store_true")
ap.add_argument("--extra", default="", help="extra CLI options, e.g. --pure")
args = ap.parse_args()

entries = [json.loads(line) for line in open(os.path.join(args.corpus, "manifest.jsonl"))]


def read(path):
    t = time.perf_counter()
    out = subprocess.run([args.cli, "read", "--json", "--formats", "PDF417", *args.extra.split(), path],
                         capture_output=True, text=True).stdout
    return [json.loads(l) for l in out.split("\n") if l.strip()], time.perf_counter() - t


stats = collections.defaultdict(lambda: [0, 0, 0, 0.0, 0])  # expected, found, false, seconds, images
miss_tags = collections.Counter()
tag_total = collections.Counter()
missed = []
for e in entries:
    expected = [s for s in e["symbols"] if s["format"] == "PDF417"]
    if not expected and not args.others:
        continue
    level = e["level"] if expected else "other"
    results, dt = read(os.path.join(args.corpus, e["file"]))
    texts = collections.Counter(s["text"] for s in expected)
    found = 0
    false = 0
    for r in results:
        if r["format"] == "PDF417" and texts[r["text"]] > 0:
            texts[r["text"]] -= 1
            found += 1
        else:
            false += 1
    st = stats[level]
    st[0] += len(expected)
    st[1] += found
    st[2] += false
    st[3] += dt
    st[4] += 1
    tags = sorted({d.split(":")[0] for d in e["distortions"]} - {"module_px"})
    if level == "hard":
        for t in tags:
            tag_total[t] += len(expected)
            miss_tags[t] += len(expected) - found
    if found < len(expected) or false:
        missed.append((e["file"], len(expected), found, false, " ".join(e["distortions"])))

for level, (exp, found, false, secs, n) in sorted(stats.items()):
    print(f"{level}: {found}/{exp} symbols found, {false} false, {n} images, {1000 * secs / max(n, 1):.0f} ms/image (CLI)")
if tag_total:
    print("hard misses by distortion (missed/total symbols with the tag):")
    for t in sorted(tag_total):
        print(f"  {t}: {miss_tags[t]}/{tag_total[t]}")
for m in missed:
    print("  miss:", *m)
