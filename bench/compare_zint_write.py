#!/usr/bin/env python3
"""Time to write 1,000 PNG files per format with `ormix write` and with zint's command line, on the same texts.

Each file is one process of each tool (`ormix write --format F -- TEXT out.png`, `zint -b B --data=TEXT -o
out.png`), as a script or a shell loop would call them. The two tools alternate file by file, so that both see
the same load on the machine, and every file gets a new name in one scratch folder. Both draw the same picture:
4 pixels per module, the quiet zone of the symbology, linear bars 60 modules high and no human-readable text
(zint: --scale=2 --quietzones --height=60 --notext). The ratio is zint's wall time over ormix's: above 1 means
that ormix is faster. With --text, linear formats are also timed with the text under the bars (ormix --text,
zint's default text).

Usage: bench/compare_zint_write.py ORMIX [--count N] [--formats F,...] [--text]
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

ASCII = "".join(chr(c) for c in range(0x21, 0x7F))
DIGITS = "0123456789"


def digits(rng, n):
    return "".join(rng.choice(DIGITS) for _ in range(n))


def upce(rng):
    """Number system 0 and six digits in the one form that zint accepts for their UPC-A expansion."""
    while True:
        d = digits(rng, 6)
        if not ((d[5] == "3" and d[2] in "012") or (d[5] == "4" and d[3] == "0") or (d[5] >= "5" and d[4] == "0")):
            return "0" + d


def words(rng, alphabet, lo, hi):
    while True:
        text = "".join(rng.choice(alphabet) for _ in range(rng.randint(lo, hi)))
        if text != "-":  # TEXT '-' reads the standard input
            return text


# ormix name, zint name, text generator (valid for both), linear
FORMATS = [
    ("QRCode", "QRCODE", lambda r: words(r, ASCII, 10, 60), False),
    ("DataMatrix", "DATAMATRIX", lambda r: words(r, ASCII, 10, 60), False),
    ("Aztec", "AZTEC", lambda r: words(r, ASCII, 10, 60), False),
    ("PDF417", "PDF417", lambda r: words(r, ASCII, 10, 60), False),
    ("EAN-8", "EANX", lambda r: digits(r, 7), True),
    ("EAN-13", "EANX", lambda r: digits(r, 12), True),
    ("UPC-A", "UPCA", lambda r: digits(r, 11), True),
    ("UPC-E", "UPCE", upce, True),
    ("Code128", "CODE128", lambda r: words(r, ASCII, 1, 30), True),
    ("Code39", "CODE39", lambda r: words(r, DIGITS + "ABCDEFGHIJKLMNOPQRSTUVWXYZ-.$/+%", 1, 30), True),
    ("Code93", "CODE93", lambda r: words(r, ASCII, 1, 30), True),
    ("Codabar", "CODABAR", lambda r: "A" + words(r, DIGITS + "-$:/.+", 3, 20) + "B", True),
    ("ITF", "C25INTER", lambda r: digits(r, 2 * r.randint(3, 15)), True),
]


def timed(cmd):
    start = time.perf_counter()
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if r.returncode != 0:
        raise RuntimeError(f"{cmd[:4]}...: status {r.returncode}: {r.stderr.decode(errors='replace').strip()}")
    return elapsed


def compare(ormix, fmt, zint_name, texts, workdir, text_line):
    ormix_opts = ["--text"] if text_line else []
    zint_opts = [] if text_line else ["--notext"]
    t_ormix = t_zint = 0.0
    for i, text in enumerate(texts):
        t_ormix += timed([ormix, "write", "--format", fmt, *ormix_opts, "--", text, f"{workdir}/o{i}.png"])
        t_zint += timed(["zint", "-b", zint_name, "--scale=2", "--quietzones", "--height=60", *zint_opts,
                         f"--data={text}", "-o", f"{workdir}/z{i}.png"])
    missing = [i for i in range(len(texts)) if not (os.path.getsize(f"{workdir}/o{i}.png") and
                                                    os.path.getsize(f"{workdir}/z{i}.png"))]
    if missing:
        raise RuntimeError(f"{fmt}: {len(missing)} empty files")
    return t_ormix, t_zint


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("ormix")
    ap.add_argument("--count", type=int, default=1000)
    ap.add_argument("--formats", default=",".join(f[0] for f in FORMATS))
    ap.add_argument("--text", action="store_true", help="also time linear formats with the text under the bars")
    args = ap.parse_args()
    ormix = os.path.abspath(args.ormix)
    if not shutil.which("zint"):
        print("zint is missing: run tools/install-deps.sh", file=sys.stderr)
        return 2
    wanted = args.formats.split(",")
    print(f"{args.count} PNG files per format, one process per file; times in ms per file")
    print(f"{'format':<13} {'ormix':>7} {'zint':>7} {'zint/ormix':>10}")
    slower = []
    for fmt, zint_name, make, linear in FORMATS:
        if fmt not in wanted:
            continue
        probe = subprocess.run([ormix, "write", "--format", fmt, "--type", "txt", "--", make(random.Random(0)),
                                os.devnull], capture_output=True)
        if probe.returncode != 0:
            print(f"{fmt:<13} skipped: {probe.stderr.decode(errors='replace').strip()}")
            continue
        rng = random.Random(f"zint-write-{fmt}")
        texts = [make(rng) for _ in range(args.count)]
        for text_line in [False, True] if args.text and linear else [False]:
            with tempfile.TemporaryDirectory(dir=os.environ.get("TMPDIR")) as workdir:
                t_ormix, t_zint = compare(ormix, fmt, zint_name, texts, workdir, text_line)
            name = fmt + (" +text" if text_line else "")
            ratio = t_zint / t_ormix
            if ratio < 1:
                slower.append(name)
            print(f"{name:<13} {1000 * t_ormix / args.count:7.2f} {1000 * t_zint / args.count:7.2f} {ratio:10.2f}",
                  flush=True)
    print("ormix is faster for every format" if not slower else f"ormix is slower for: {', '.join(slower)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
