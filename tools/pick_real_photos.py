#!/usr/bin/env python3
"""Copies real photographs from ../shared/corpus-real into test/blackbox/RealPhotos/ with a manifest in the
image tests' form (level "real").

Usage: tools/pick_real_photos.py CORPUS_REAL_DIR [--per-folder N] [--muenster N]
Takes the N smallest images (by file size, to keep the repository small) of each quagga2-fixtures folder whose
symbols all have a known text, the N smallest of muenster-acres-blur05, and the negative samples. Texts follow
the image tests' default options: an add-on is not read, so the main digits are expected; alternative spellings
(alt_texts, and the 13-digit EAN-13 form of a UPC-A symbol) are accepted. minimum.txt is not touched.
"""
import argparse
import json
import os
import shutil

ap = argparse.ArgumentParser()
ap.add_argument("corpus")
ap.add_argument("--per-folder", type=int, default=1)
ap.add_argument("--muenster", type=int, default=16)
args = ap.parse_args()

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test", "blackbox", "RealPhotos")


def load(name):
    with open(os.path.join(args.corpus, name, "manifest.jsonl")) as f:
        return [json.loads(line) for line in f if line.strip()]


def converted(set_name, e):
    symbols = []
    for s in e["symbols"]:
        alts = [{"format": s["format"], "text": t} for t in s.get("alt_texts", [])]
        if s["format"] == "UPC-A":
            alts.append({"format": "EAN-13", "text": "0" + s["text"]})
        symbols.append({"format": s["format"], "text": s["text"], **({"alts": alts} if alts else {})})
    name = f"{set_name}/{e['file']}"
    return {"file": name, "level": "real", "symbols": symbols, "complete": e.get("complete") is True}


def size(set_name, e):
    return os.path.getsize(os.path.join(args.corpus, set_name, e["file"]))


picked = []
quagga = load("quagga2-fixtures")
folders = sorted({e["file"].split("/")[0] for e in quagga})
for folder in folders:
    mine = [e for e in quagga if e["file"].startswith(folder + "/")]
    if folder == "no_code":
        picked += [("quagga2-fixtures", e) for e in mine]
        continue
    known = [e for e in mine if e["symbols"] and all(s.get("text") for s in e["symbols"])]
    known.sort(key=lambda e: size("quagga2-fixtures", e))
    picked += [("quagga2-fixtures", e) for e in known[: args.per_folder]]
muenster = load("muenster-acres-blur05")
muenster.sort(key=lambda e: size("muenster-acres-blur05", e))
picked += [("muenster-acres-blur05", e) for e in muenster[: args.muenster]]

if os.path.isdir(out):
    for d in os.listdir(out):
        if os.path.isdir(os.path.join(out, d)):
            shutil.rmtree(os.path.join(out, d))
os.makedirs(out, exist_ok=True)
lines = []
for set_name, e in sorted(picked, key=lambda p: (p[0], p[1]["file"])):
    target = os.path.join(out, set_name, e["file"])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copyfile(os.path.join(args.corpus, set_name, e["file"]), target)
    lines.append(json.dumps(converted(set_name, e), ensure_ascii=False))
for set_name in {p[0] for p in picked}:  # the name, source and licence of each set
    with open(os.path.join(args.corpus, set_name, "dataset.json")) as f:
        about = json.load(f)
    with open(os.path.join(out, set_name, "dataset.json"), "w") as f:
        json.dump({k: about[k] for k in ("name", "source", "licence") if k in about}, f, indent=2)
        f.write("\n")
with open(os.path.join(out, "manifest.jsonl"), "w") as f:
    f.write("\n".join(lines) + "\n")
print(f"{len(lines)} images in {os.path.relpath(out)}")
