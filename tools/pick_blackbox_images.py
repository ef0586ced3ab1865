#!/usr/bin/env python3
"""Copies image test cases from the shared corpus into test/blackbox/<Format>/.

Usage: tools/pick_blackbox_images.py CORPUS_DIR FORMAT... [--clean N] [--hard N]
Takes the first N clean images and the N smallest hard images (by file size, to keep the repository small) of
each format, copies them to test/blackbox/<Format>/{clean,hard}/ and writes the matching manifest lines with
paths relative to the folder. minimum.txt is not touched: it records what the reader achieves.
"""
import argparse
import json
import os
import shutil

ap = argparse.ArgumentParser()
ap.add_argument("corpus")
ap.add_argument("formats", nargs="+")
ap.add_argument("--clean", type=int, default=40)
ap.add_argument("--hard", type=int, default=20)
args = ap.parse_args()

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test", "blackbox")
entries = [json.loads(line) for line in open(os.path.join(args.corpus, "manifest.jsonl"))]

for fmt in args.formats:
    mine = [e for e in entries if e["symbols"] and all(s["format"] == fmt for s in e["symbols"])]
    clean = [e for e in mine if e["level"] == "clean"][: args.clean]
    hard = sorted((e for e in mine if e["level"] == "hard"),
                  key=lambda e: os.path.getsize(os.path.join(args.corpus, e["file"])))[: args.hard]
    hard.sort(key=lambda e: e["file"])
    folder = os.path.join(root, fmt)
    lines = []
    for e in clean + hard:
        name = os.path.join(e["level"], os.path.basename(e["file"]))
        os.makedirs(os.path.join(folder, e["level"]), exist_ok=True)
        shutil.copyfile(os.path.join(args.corpus, e["file"]), os.path.join(folder, name))
        lines.append(json.dumps(dict(e, file=name), sort_keys=True, ensure_ascii=False))
    with open(os.path.join(folder, "manifest.jsonl"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print(fmt, len(clean), "clean,", len(hard), "hard")
