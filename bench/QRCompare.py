#!/usr/bin/env python3
"""Scores Ormix, ZBar (zbarimg) and OpenCV (cv2.QRCodeDetector) on the QR-family images of a corpus manifest
(see QRCompare.sh).

The images are first converted to binary PGM in a temporary folder (untimed), so that all three read the same
pixels from the same kind of file. Each tool then reads all images in one run; its wall time divided by the number
of images is its time per image (for Ormix also the time spent inside ReadBarcodes alone). A result counts when its
symbology and text equal an expected symbol of the image (each expected symbol at most once); other results are
counted as false. ZBar is also credited when its text equals the raw bytes decoded as UTF-8, ISO-8859-1,
Shift JIS or GB 18030 (it guesses character sets and shows GS1 data raw). ZBar and OpenCV read QR Code only, so their columns cover the QRCode images alone. ZBar merges
structured-append sequences: a ZBar text equal to the concatenation of an image's parts counts for all of them.
OpenCV builds without the QUIRC decoder (Debian's) locate symbols but do not decode them; their column then
counts located symbols (at most the number expected per image) and says so.
"""
import argparse
import base64
import json
import os
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
import shutil
from collections import defaultdict

import cv2

ap = argparse.ArgumentParser()
ap.add_argument("--reader", required=True, help="the QRCompareRead executable")
ap.add_argument("--corpus", required=True)
ap.add_argument("--level", default="hard")
ap.add_argument("--negative", help="a folder of images without barcodes (tools/make_negative_images.py): every "
                "result on them is false")
args = ap.parse_args()

FORMATS = ("QRCode", "MicroQRCode", "rMQRCode")
QUIRC = shutil.which("quirc-scanner") or shutil.which("quirc")
entries = []
for line in open(os.path.join(args.corpus, "manifest.jsonl")):
    e = json.loads(line)
    if e["level"] == args.level and e["symbols"] and all(s["format"] in FORMATS for s in e["symbols"]):
        entries.append(e)
qr_entries = [e for e in entries if all(s["format"] == "QRCode" for s in e["symbols"])]

tmp = tempfile.mkdtemp(prefix="qrcompare-")
pgm = {}
for e in entries:
    path = os.path.join(tmp, e["file"].replace("/", "_") + ".pgm")
    cv2.imwrite(path, cv2.imread(os.path.join(args.corpus, e["file"]), cv2.IMREAD_GRAYSCALE))
    pgm[e["file"]] = path


def raw_texts(symbol):
    """The texts that a reader may give for a symbol when it renders the raw bytes in its own way (ZBar shows
    GS1 data without parentheses, control characters unescaped, and guesses the character set on its own)."""
    raw = bytes.fromhex(symbol["bytes_hex"])
    res = {symbol["text"]}
    for enc in ("utf-8", "latin-1", "shift_jis", "gb18030"):
        try:
            res.add(raw.decode(enc))
        except UnicodeDecodeError:
            pass
    return res


def score(entries, results, merged_sequences=False, lenient=False):
    """results: file -> list of (format, text). Returns {format: [found, expected, false]}. lenient: also accept
    the raw bytes in common character sets (for ZBar)."""
    tally = defaultdict(lambda: [0, 0, 0])
    for e in entries:
        got = list(results.get(e["file"], []))
        used = [False] * len(got)
        for s in e["symbols"]:
            tally[s["format"]][1] += 1
            texts = raw_texts(s) if lenient else {s["text"]}
            for i, (f, t) in enumerate(got):
                if not used[i] and f == s["format"] and t in texts:
                    used[i] = True
                    tally[s["format"]][0] += 1
                    break
        if merged_sequences and len(e["symbols"]) > 1:
            wholes = {"".join(s["text"] for s in e["symbols"])}
            if lenient:
                raw = b"".join(bytes.fromhex(s["bytes_hex"]) for s in e["symbols"])
                for enc in ("utf-8", "latin-1", "shift_jis", "gb18030"):
                    try:
                        wholes.add(raw.decode(enc))
                    except UnicodeDecodeError:
                        pass
            for i, (f, t) in enumerate(got):
                if not used[i] and t in wholes:
                    used[i] = True
                    tally[e["symbols"][0]["format"]][0] += len(e["symbols"])
        for i, (f, t) in enumerate(got):
            if not used[i]:
                tally[f if f in FORMATS else "QRCode"][2] += 1
    return tally


# Ormix: all images for the counts, the QR Code images alone for the time comparison
back = {v: k for k, v in pgm.items()}


def run_ormix(files):
    t = time.perf_counter()
    out = subprocess.run([args.reader] + files, stdout=subprocess.PIPE, check=True).stdout.decode("utf-8", "replace")
    wall = time.perf_counter() - t
    results, inside = {}, 0.0
    for line in out.splitlines():
        parts = line.split("\t")
        if parts[0] == "total":
            inside = float(parts[1])
        else:
            results[back[parts[0]]] = [tuple(p.split("|", 1)) for p in parts[3:]]
    return results, wall, inside


ormix, _, _ = run_ormix([pgm[e["file"]] for e in entries])
ormix_all = score(entries, ormix)
qr_files = [pgm[e["file"]] for e in qr_entries]
ormix_qr_results, ormix_wall, ormix_inside = run_ormix(qr_files)

# ZBar
t = time.perf_counter()
out = subprocess.run(["zbarimg", "--xml", "-q", "-Sdisable", "-Sqrcode.enable"] + qr_files, stdout=subprocess.PIPE,
                     stderr=subprocess.DEVNULL).stdout
zbar_wall = time.perf_counter() - t
zbar = {}
ns = {"z": "http://zbar.sourceforge.net/2008/barcode"}
for source in ET.fromstring(out).findall("z:source", ns):
    texts = []
    for d in source.iter("{%s}data" % ns["z"]):
        text = d.text or ""
        if d.get("format") == "base64":  # binary data: its bytes, compared through their ISO-8859-1 reading
            text = base64.b64decode(text).decode("latin-1")
        texts.append(("QRCode", text))
    zbar[back[source.get("href")]] = texts
# ZBar's texts follow its own character-set guesses, so a symbol also counts as found when its bytes occur in
# ZBar's raw output (-Sbinary; one untimed process per image, since raw output cannot be split between images).
# A ZBar result is false when it matches no symbol of its image in either way.
zbar_qr = defaultdict(lambda: [0, 0, 0])
for e in qr_entries:
    raw = subprocess.run(["zbarimg", "--raw", "-q", "-Sdisable", "-Sqrcode.enable", "-Sbinary", pgm[e["file"]]],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    texts = [t for _, t in zbar.get(e["file"], [])]
    whole = "".join(s["text"] for s in e["symbols"])
    matched = set()
    for s in e["symbols"]:
        zbar_qr["QRCode"][1] += 1
        hits = [i for i, t in enumerate(texts) if t in raw_texts(s) or (len(e["symbols"]) > 1 and t == whole)]
        if hits or bytes.fromhex(s["bytes_hex"]) in raw:
            zbar_qr["QRCode"][0] += 1
            matched.update(hits)
    for i, t in enumerate(texts):
        if i not in matched and not any(bytes.fromhex(s["bytes_hex"]) in raw for s in e["symbols"]):
            zbar_qr["QRCode"][2] += 1

# OpenCV
detector = cv2.QRCodeDetector()
opencv, located = {}, defaultdict(lambda: [0, 0, 0])
t = time.perf_counter()
for e in qr_entries:
    img = cv2.imread(pgm[e["file"]], cv2.IMREAD_GRAYSCALE)
    ok, texts, points, _ = detector.detectAndDecodeMulti(img)
    texts = [x for x in texts] if ok else []
    opencv[e["file"]] = [("QRCode", x) for x in texts if x]
    n = 0 if points is None else len(points)
    located["QRCode"][0] += min(n, len(e["symbols"]))
    located["QRCode"][1] += len(e["symbols"])
opencv_wall = time.perf_counter() - t
opencv_qr = score(qr_entries, opencv)
opencv_decodes = sum(v[0] for v in opencv_qr.values()) > 0 or any(opencv.values())

n_qr = max(len(qr_entries), 1)


def cell(v):
    return "%d/%d %3.0f%%" % (v[0], v[1], 100.0 * v[0] / v[1]) if v[1] else "-"


print("level %s: %d images (%d QR Code images)" % (args.level, len(entries), len(qr_entries)))
print("quirc: %s" % ("not compared: Debian packages no quirc command-line tool (apt-cache search quirc finds none)"
                     if not QUIRC else QUIRC))
print("%-12s %16s %16s %24s" % ("symbology", "Ormix found", "ZBar found",
                                 "OpenCV found" if opencv_decodes else "OpenCV located"))
for f in FORMATS:
    o = ormix_all.get(f, [0, 0, 0])
    if f == "QRCode":
        z = zbar_qr.get(f, [0, 0, 0])
        c = opencv_qr.get(f, [0, 0, 0]) if opencv_decodes else located[f]
        print("%-12s %16s %16s %24s" % (f, cell(o), cell(z), cell(c)))
    else:
        print("%-12s %16s %16s %24s" % (f, cell(o), "-", "-"))
print("false results: Ormix %d, ZBar %d, OpenCV %d" % (sum(v[2] for v in ormix_all.values()),
                                                      sum(v[2] for v in zbar_qr.values()),
                                                      sum(v[2] for v in opencv_qr.values())))
print("ms per QR Code image: Ormix %.2f (inside ReadBarcodes) / %.2f (process), ZBar %.2f, OpenCV %.2f"
      % (ormix_inside / n_qr, ormix_wall * 1000 / n_qr,
         zbar_wall * 1000 / n_qr, opencv_wall * 1000 / n_qr))

if args.negative:
    names = sorted(n for n in os.listdir(args.negative) if n.lower().endswith((".png", ".jpg", ".jpeg", ".pgm")))
    neg = []
    for n in names:
        path = os.path.join(tmp, "negative_" + n + ".pgm")
        cv2.imwrite(path, cv2.imread(os.path.join(args.negative, n), cv2.IMREAD_GRAYSCALE))
        neg.append(path)
        back[path] = n
    found, wall, inside = run_ormix(neg)
    false_ormix = sorted((f, r) for f, rs in found.items() for r in rs)
    out = subprocess.run(["zbarimg", "--xml", "-q", "-Sdisable", "-Sqrcode.enable"] + neg, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL).stdout
    false_zbar = sum(1 for _ in ET.fromstring(out).iter("{%s}symbol" % ns["z"])) if out else 0
    print("negative set %s: %d images without barcodes, false results: Ormix %d, ZBar %d; Ormix ms per image %.2f"
          % (args.negative, len(neg), len(false_ormix), false_zbar, inside / max(len(neg), 1)))
    for f, r in false_ormix:
        print("  false: %s %s" % (f, "|".join(r)))
