#!/usr/bin/env python3
"""Lists every result of `ormix read` (all formats, default options) that matches no listed symbol, over the image
corpus (clean and hard), the real photographs marked complete, and folders of images without any barcode (for
example those written by tools/make_negative_images.py).

A result matches a listed symbol of its image when the format agrees (EAN-13 with a leading 0 also matches the
UPC-A without it) and its text or its bytes equal the symbol's text, one of its alt_texts or its bytes.

Usage: bench/false_results.py [--ormix BIN] [--corpus DIR] [--real DIR] [--negative DIR ...]
"""
import argparse
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

here = os.path.dirname(os.path.abspath(__file__))
ap = argparse.ArgumentParser()
ap.add_argument("--ormix", default=os.path.join(here, "..", "build", "release", "cli", "ormix"))
ap.add_argument("--corpus", default=os.path.join(here, "..", "..", "shared", "corpus"))
ap.add_argument("--real", default=os.path.join(here, "..", "..", "shared", "corpus-real"))
ap.add_argument("--negative", action="append", default=[], help="a folder of images without barcodes")
ap.add_argument("--jobs", type=int, default=4)
args = ap.parse_args()

IMAGE_EXT = (".png", ".jpg", ".jpeg", ".pgm", ".ppm", ".pbm", ".pnm")


def expected_of(symbol):
    texts = {symbol.get("text")} | set(symbol.get("alt_texts", []))
    texts.discard(None)
    keys = {("text", symbol["format"], t) for t in texts}
    if symbol.get("bytes_hex"):
        keys.add(("bytes", symbol["format"], symbol["bytes_hex"].lower()))
    if symbol["format"] == "UPC-A":
        keys |= {("text", "EAN-13", "0" + t) for t in texts}
    return keys, symbol.get("text") is None


def matches(result, symbols):
    for keys, unknown in symbols:
        if unknown and any(k[1] == result["format"] for k in keys | {("any", None, None)}):
            return True
        if ("text", result["format"], result["text"]) in keys or ("bytes", result["format"], result["bytes"]) in keys:
            return True
    return False


jobs = []  # (path, [expected symbols], known_formats_only)
for line in open(os.path.join(args.corpus, "manifest.jsonl")) if os.path.isdir(args.corpus) else []:
    e = json.loads(line)
    jobs.append((os.path.join(args.corpus, e["file"]), [expected_of(s) for s in e["symbols"]]))
for set_name in sorted(os.listdir(args.real)) if os.path.isdir(args.real) else []:
    manifest = os.path.join(args.real, set_name, "manifest.jsonl")
    if os.path.isfile(manifest):
        for line in open(manifest):
            e = json.loads(line)
            if e.get("complete"):
                jobs.append((os.path.join(args.real, set_name, e["file"]), [expected_of(s) for s in e["symbols"]]))
for folder in args.negative:
    for root, _, names in os.walk(folder):
        jobs += [(os.path.join(root, n), []) for n in sorted(names) if n.lower().endswith(IMAGE_EXT)]


def read_batch(batch):
    out = subprocess.run([args.ormix, "read", "--json"] + [p for p, _ in batch], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL).stdout.decode("utf-8", "replace")
    results = {}
    for line in out.splitlines():
        j = json.loads(line)
        if "format" in j:
            results.setdefault(j["file"], []).append(j)
    return [(p, syms, results.get(p, [])) for p, syms in batch]


batches = [jobs[i:i + 40] for i in range(0, len(jobs), 40)]
false = []
with ThreadPoolExecutor(args.jobs) as pool:
    for part in pool.map(read_batch, batches):
        for path, symbols, results in part:
            false += [(path, r) for r in results if not matches(r, symbols)]

for path, r in false:
    print("FALSE %s: %s %r" % (os.path.relpath(path), r["format"], r["text"]))
print("%d images, %d results that match no listed symbol" % (len(jobs), len(false)))
sys.exit(1 if false else 0)
