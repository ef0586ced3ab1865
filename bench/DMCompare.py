#!/usr/bin/env python3
"""Scores Ormix and libdmtx (dmtxread, Debian's dmtx-utils) on the Data Matrix images of a corpus manifest, in one
run, on the same image files.

Ormix reads all images in one process (`ormix read --formats DataMatrix --json`); its time per image is the wall
time of that process divided by the number of images (image decoding included). dmtxread reads one image per
process, with a time limit per image (-m) and several processes at a time (-j); its time per image is the mean of
the per-image wall times. A result counts when its text equals an expected symbol of the image that is still
unmatched (each expected symbol at most once) or one of its alternative spellings (alt_texts), and, where the
manifest gives one, Ormix's version equals the expected version; any other Ormix result is false (unless the image
has symbols of unknown text). dmtxread prints raw bytes, one symbol per line: an expected
symbol counts for it when its bytes (or its text) appear in dmtxread's output for the image.

Usage: DMCompare.py --ormix build/release/cli/ormix --corpus ../shared/corpus [--level hard]
       DMCompare.py --ormix build/release/cli/ormix --real ../shared/corpus-real/dls-puck-datamatrix
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import time
from collections import defaultdict

ap = argparse.ArgumentParser()
ap.add_argument("--ormix", required=True, help="the ormix CLI")
ap.add_argument("--corpus", help="a synthetic corpus folder (manifest with levels)")
ap.add_argument("--level", default="hard")
ap.add_argument("--real", help="a folder of real photos with its manifest.jsonl")
ap.add_argument("--dmtx-timeout", type=int, default=3000, help="dmtxread -m, milliseconds per image")
ap.add_argument("-j", "--jobs", type=int, default=4, help="dmtxread processes at a time")
ap.add_argument("--no-dmtx", action="store_true", help="Ormix only")
ap.add_argument("--verbose", action="store_true", help="list the missed and the false results")
args = ap.parse_args()

root = args.corpus or args.real
entries = []
for line in open(os.path.join(root, "manifest.jsonl")):
    e = json.loads(line)
    syms = [s for s in e["symbols"] if s["format"] == "DataMatrix"]
    if args.corpus and e["level"] != args.level:
        continue
    if syms:
        e["dm"] = syms
        entries.append(e)
files = [os.path.join(root, e["file"]) for e in entries]

# Ormix, one process for all images
t0 = time.perf_counter()
out = subprocess.run([args.ormix, "read", "--formats", "DataMatrix", "--json"] + files, capture_output=True,
                     text=True).stdout
ormix_ms = (time.perf_counter() - t0) * 1000 / len(files)
got = defaultdict(list)
for line in out.splitlines():
    r = json.loads(line)
    got[r["file"]].append(r)


def dmtx(path):
    t = time.perf_counter()
    try:
        p = subprocess.run(["dmtxread", "-n", "-m", str(args.dmtx_timeout), path], capture_output=True,
                           timeout=args.dmtx_timeout / 1000 + 30)
        data = p.stdout
    except subprocess.TimeoutExpired:
        data = b""
    return data, (time.perf_counter() - t) * 1000


dmtx_out, dmtx_ms = {}, []
if not args.no_dmtx:
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as ex:
        for f, (data, ms) in zip(files, ex.map(dmtx, files)):
            dmtx_out[f] = data
            dmtx_ms.append(ms)

total = ormix_ok = ormix_false = dmtx_ok = 0
for e, f in zip(entries, files):
    exp = e["dm"]
    known = [s for s in exp if s.get("text") is not None]
    total += len(known)
    unmatched = list(known)
    false = []
    for r in got[f]:
        m = [s for s in unmatched if r["text"] in [s["text"]] + s.get("alt_texts", []) and
             str(s.get("version", r["version"])) == r["version"]]
        if m:
            unmatched.remove(m[0])
        elif not any(s.get("text") is None for s in exp):
            false.append(r)
    ormix_ok += len(known) - len(unmatched)
    ormix_false += len(false)
    if args.verbose and (unmatched or false):
        print(f"{e['file']}: missed {[s['text'][:40] for s in unmatched]} false {[r['text'][:40] for r in false]}")
    if not args.no_dmtx:
        data = dmtx_out[f]
        for s in known:
            raw = bytes.fromhex(s["bytes_hex"]) if "bytes_hex" in s else s["text"].encode()
            if raw in data or s["text"].encode() in data:
                dmtx_ok += 1

name = args.corpus and f"{args.level} images" or os.path.basename(root.rstrip("/"))
print(f"{name}: {len(files)} images, {total} symbols with known text")
print(f"  Ormix:    {ormix_ok:4d} read ({100 * ormix_ok / total:.1f}%), {ormix_false} false, {ormix_ms:.1f} ms per image")
if not args.no_dmtx:
    print(f"  dmtxread: {dmtx_ok:4d} read ({100 * dmtx_ok / total:.1f}%), {sum(dmtx_ms) / len(dmtx_ms):.1f} ms per image "
          f"(-m {args.dmtx_timeout}, {args.jobs} at a time)")
