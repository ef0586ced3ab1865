#!/usr/bin/env python3
"""Scores the Aztec reader on the shared corpus: reads every Aztec image with the CLI and matches the results
against the manifest (format and exact text, in any order). Prints per-level counts, false results and, for
the hard images, the misses by distortion tag.

Usage: tools/score_aztec_corpus.py ORMIX_CLI CORPUS_DIR [--level clean|hard] [--format Aztec] [-v]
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
ap.add_argument("--level", choices=["clean", "hard"])
ap.add_argument("--format", default="Aztec")
ap.add_argument("--formats", default=None, help="formats passed to the reader (default: --format)")
ap.add_argument("-v", action="store_true")
args = ap.parse_args()

entries = [json.loads(l) for l in open(os.path.join(args.corpus, "manifest.jsonl"))]
entries = [e for e in entries if e["symbols"] and all(s["format"] == args.format for s in e["symbols"])]
if args.level:
    entries = [e for e in entries if e["level"] == args.level]

stats = collections.defaultdict(lambda: [0, 0, 0])  # level -> found, expected, false
miss_tags = collections.Counter()
tag_total = collections.Counter()
elapsed = collections.defaultdict(float)
for e in entries:
    path = os.path.join(args.corpus, e["file"])
    t0 = time.perf_counter()
    out = subprocess.run([args.cli, "read", "--json", "--formats", args.formats or args.format, path],
                         capture_output=True, text=True).stdout
    elapsed[e["level"]] += time.perf_counter() - t0
    got = [json.loads(l) for l in out.splitlines() if l.strip()]
    expected = [s["text"] for s in e["symbols"]]
    texts = [g["text"] for g in got]
    found = 0
    for t in expected:
        if t in texts:
            texts.remove(t)
            found += 1
    s = stats[e["level"]]
    s[0] += found
    s[1] += len(expected)
    s[2] += len(texts)
    tags = sorted({d.split(":")[0] for d in e["distortions"] if not d.startswith("module_px")})
    for t in tags:
        tag_total[t] += len(expected)
        miss_tags[t] += len(expected) - found
    if args.v and (found < len(expected) or texts):
        print("MISS" if found < len(expected) else "FALSE", e["file"], found, "/", len(expected),
              "false:", texts, e["distortions"])

for level, (found, total, false) in sorted(stats.items()):
    n = sum(1 for e in entries if e["level"] == level)
    print(f"{level}: {found}/{total} symbols read, {false} false results, "
          f"{1000 * elapsed[level] / max(1, n):.1f} ms per image (CLI process included)")
if "hard" in stats:
    print("hard misses by distortion (missed/symbols with the tag):")
    for t in sorted(tag_total):
        print(f"  {t}: {miss_tags[t]}/{tag_total[t]}")
