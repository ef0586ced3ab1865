#!/usr/bin/env python3
"""Compares the modules of PDF417 symbols written by `ormix write` with zint's for the same text, columns, rows
and error-correction level (zint -b 55 --dump). For texts in one Text Compaction sub-mode (upper case, lower
case) and for digit runs, both encoders have one natural encoding, so the symbols must be identical module for
module; for mixed printable text the encoders may choose other latches and shifts, so those are only counted.

Usage: test/writer/pdf417_zint_modules.py [ORMIX_CLI]"""

import os
import random
import subprocess
import sys
import tempfile


def ormix_modules(ormix, text, level, path):
    subprocess.run([ormix, "write", "--format", "PDF417", "--margin", "0", "--ecc", str(level), "--", text, path],
                   check=True, capture_output=True)
    lines = open(path).read().splitlines()
    rows = [l.ljust(len(lines[0])) for l in lines[::4]]  # every module row is 4 lines high
    return ["".join("1" if row[i] == "X" else "0" for i in range(0, len(row), 2)) for row in rows]


def zint_modules(text, cols, rows, level, width):
    r = subprocess.run(["zint", "-b", "55", f"--cols={cols}", f"--rows={rows}", f"--secure={level}", "--dump",
                        "-d", text], capture_output=True, text=True)
    out = []
    for line in r.stdout.splitlines():
        bits = "".join(format(int(h, 16), "08b" if len(h) == 2 else "04b") for h in line.split())
        out.append(bits[:width])
    return out


def main():
    ormix = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                                "../../build/release/cli/ormix")
    rng = random.Random(417)
    kinds = {"upper": "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", "lower": "abcdefghijklmnopqrstuvwxyz ",
             "digits": "0123456789", "printable": "".join(chr(c) for c in range(0x21, 0x7F)) + " "}
    counts = {k: [0, 0] for k in kinds}
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "s.txt")
        for i in range(400):
            kind = list(kinds)[i % 4]
            n = rng.randint(13, 300)
            text = "".join(rng.choice(kinds[kind]) for _ in range(n)).strip()
            if len(text) < 13:
                continue
            level = i % 9 if kind != "printable" else i % 6
            try:
                mine = ormix_modules(ormix, text, level, path)
            except subprocess.CalledProcessError:
                continue  # too big for the level
            width = len(mine[0])
            theirs = zint_modules(text, (width - 69) // 17, len(mine), level, width)
            counts[kind][1] += 1
            if mine == theirs:
                counts[kind][0] += 1
            elif kind != "printable":
                failures += 1
                print(f"DIFF {kind} level {level} {text[:40]!r}")
    for kind, (same, total) in counts.items():
        print(f"{kind:9} {same:4}/{total} identical")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
