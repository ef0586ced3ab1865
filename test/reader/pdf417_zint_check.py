#!/usr/bin/env python3
"""Independent check of the PDF417 reader: zint (an independent encoder) writes seeded random symbols (text,
digits of every length to 100, binary bytes, UTF-8 through ECI 26, Macro PDF417, compact PDF417, every
error-correction level, 1 to 30 columns) as PNG, and `ormix read` must return exactly the data written.

Usage: test/reader/pdf417_zint_check.py [ORMIX_CLI] [COUNT]
"""
import json
import os
import random
import subprocess
import sys
import tempfile

ormix = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../build/release/cli/ormix")
count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
rng = random.Random(15438)

WORDS = "alpha bravo PDF417 ISO Zint reader 2026 lot# (x) a+b=c 50% ~tilde {brace} @home".split()
UNICODE = ["Grüße", "Ελληνικά", "日本語", "Русский", "naïve café", "€ 12", "한국어"]


def case(i):
    kind = ["text", "digits", "binary", "utf8", "macro"][i % 5]
    args = ["-b", "56" if rng.random() < 0.25 else "55", "--secure=%d" % rng.randrange(0, 6 if kind != "digits" else 9)]
    if rng.random() < 0.5:
        args.append("--cols=%d" % rng.randrange(1, 31))
    if kind == "text":
        data = " ".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 20)))
    elif kind == "digits":
        data = "".join(rng.choice("0123456789") for _ in range(i % 100 + 1))
    elif kind == "binary":
        raw = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 120)))
        args += ["--binary", "--esc"]
        return args, "".join("\\x%02X" % b for b in raw), raw.hex()
    elif kind == "utf8":
        data = " ".join(rng.choice(UNICODE + WORDS) for _ in range(rng.randrange(1, 10)))
        args.append("--eci=26")
    else:
        data = " ".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 8)))
        total = rng.randrange(2, 6)
        args.append("--structapp=%d,%d,%d" % (rng.randrange(1, total + 1), total, rng.randrange(1, 900)))
    return args, data, data.encode("utf-8").hex()


failures = skipped = 0
with tempfile.TemporaryDirectory() as tmp:
    png = os.path.join(tmp, "s.png")
    for i in range(count):
        args, data, expected_hex = case(i)
        gen = subprocess.run(["zint", *args, "--scale=2", "-o", png, "-d", data], capture_output=True, text=True)
        if gen.returncode != 0:  # zint refuses some combinations (too much data for the columns asked for)
            skipped += 1
            continue
        out = subprocess.run([ormix, "read", "--json", "--formats", "PDF417", png], capture_output=True, text=True)
        results = [json.loads(l) for l in out.stdout.split("\n") if l.strip()]
        if len(results) != 1 or results[0]["bytes"] != expected_hex:
            failures += 1
            print("FAIL", args, repr(data[:60]), [r.get("bytes") for r in results])
print(f"{count - skipped} symbols written by zint ({skipped} combinations refused), {failures} not read exactly")
sys.exit(1 if failures else 0)
