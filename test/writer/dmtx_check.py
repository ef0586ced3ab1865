#!/usr/bin/env python3
"""Writes varied Data Matrix symbols with `ormix write --format DataMatrix TEXT out.png` (no other option) and
checks that libdmtx's dmtxread reads each back exactly.

By default the command writes ASCII as it is and any other text as UTF-8 announced by ECI 26. dmtxread does not
interpret ECI: it prints the designator's value as one byte (0x1A) before the bytes that follow, so a text
with non-ASCII characters is expected back as 0x1A and its UTF-8 bytes.

The texts exercise every encodation scheme and the switches between them: digit runs (ASCII digit pairs),
upper case (C40), lower case (Text), ANSI X12 data, EDIFACT data, printable ASCII, control characters and
ISO-8859-1 letters (upper shift and Base 256), with lengths from 1 character to the largest symbols."""

import concurrent.futures
import os
import random
import subprocess
import sys
import tempfile

DIGITS = "0123456789"
UPPER = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
LOWER = "abcdefghijklmnopqrstuvwxyz"
ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
X12 = "\r*> " + DIGITS + UPPER
EDIFACT = "".join(chr(c) for c in range(0x20, 0x5F))
CONTROL = "".join(chr(c) for c in range(1, 0x20))
LATIN1 = "".join(chr(c) for c in range(0xA0, 0x100))
POOLS = {
    "digits": DIGITS,
    "c40": UPPER + DIGITS + " ",
    "text": LOWER + DIGITS + " ",
    "x12": X12,
    "edifact": EDIFACT,
    "ascii": ASCII,
    "control": CONTROL + ASCII,
    "latin1": LATIN1 + LOWER,
}


def make_cases(rng):
    kinds = list(POOLS) + ["mixed"]
    cases = []
    for i in range(270):
        kind = kinds[i % len(kinds)]
        # mostly short and medium texts, every tenth one long
        # (ISO-8859-1 letters take two bytes each in UTF-8)
        n = rng.randint(300, 700 if kind == "latin1" else 1500) if i % 10 == 9 else rng.randint(1, 120)
        if kind == "mixed":
            # runs of different schemes, so that the look-ahead switches back and forth
            parts = []
            while sum(map(len, parts)) < n:
                pool = POOLS[rng.choice(list(POOLS))]
                parts.append("".join(rng.choice(pool) for _ in range(rng.randint(1, 20))))
            text = "".join(parts)[:n]
        else:
            text = "".join(rng.choice(POOLS[kind]) for _ in range(n))
            if kind == "digits" and n > 300:
                text += text  # up to the 3116 digits of the largest symbol
        cases.append({"text": text, "kind": kind})
    return cases


def run(ormix, workdir, index, case):
    path = os.path.join(workdir, f"dm{index:03}.png")
    w = subprocess.run([ormix, "write", "--format", "DataMatrix", case["text"], path], capture_output=True)
    if w.returncode != 0 or not os.path.exists(path):
        return f"ormix write failed ({w.returncode}): {w.stderr.decode(errors='replace').strip()}"
    r = subprocess.run(["dmtxread", "-N1", path], capture_output=True)
    if r.returncode != 0 or not r.stdout:
        return f"dmtxread found nothing (status {r.returncode})"
    text = case["text"]
    expected = text.encode("ascii") if text.isascii() else b"\x1a" + text.encode("utf-8")
    if r.stdout != expected:
        return f"dmtxread read {r.stdout[:60]!r}..., expected {expected[:60]!r}..."
    return None


def check_cli(ormix, workdir):
    """The writer's messages through the command: one line on stderr and exit status 2."""
    problems = []
    for text, message in [
        ("", "ormix write: Found empty contents"),
        ("1" * 3117, "ormix write: Can't find a symbol arrangement that matches the message. Data codewords: 1559"),
    ]:
        r = subprocess.run([ormix, "write", "--format", "DataMatrix", text, "x.png"], capture_output=True, cwd=workdir)
        err = r.stderr.decode(errors="replace")
        if r.returncode != 2 or err != message + "\n":
            problems.append(f"{text[:8]!r}: status {r.returncode}, stderr {err!r}, expected {message!r}")
    return problems


def check_sizes(sizes_tool, workdir):
    """Every size, square and rectangular, plain and GS1, written through the library by dmtx_sizes."""
    folder = os.path.join(workdir, "sizes")
    os.mkdir(folder)
    if subprocess.run([sizes_tool, folder]).returncode != 0:
        return 0, ["dmtx_sizes did not write all 60 symbols"]
    problems = []
    names = sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".pgm"))
    for name in names:
        path = os.path.join(folder, name)
        expected = open(path + ".txt", "rb").read()
        gs1 = name.endswith("-gs1")
        # with -G 29 dmtxread prints every FNC1 as GS, the leading one included
        r = subprocess.run(["dmtxread", "-N1"] + (["-G", "29"] if gs1 else []) + [path + ".pgm"], capture_output=True)
        if gs1:
            expected = b"\x1d" + expected
        if r.stdout != expected:
            problems.append(f"{name}: dmtxread read {r.stdout[:40]!r}..., expected {expected[:40]!r}...")
    return len(names), problems


def main():
    ormix = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release/cli/ormix")
    sizes_tool = sys.argv[2] if len(sys.argv) > 2 else None
    if not os.access(ormix, os.X_OK):
        print(f"dmtx-check: {ormix} is not an executable", file=sys.stderr)
        return 2
    cases = make_cases(random.Random(20261222))
    failures = 0
    with tempfile.TemporaryDirectory() as workdir, concurrent.futures.ThreadPoolExecutor(4) as pool:
        results = pool.map(lambda ic: run(ormix, workdir, *ic), enumerate(cases))
        for i, (case, error) in enumerate(zip(cases, results)):
            if error:
                failures += 1
                if failures <= 20:
                    print(f"case {i} ({case['kind']}, {len(case['text'])} characters): {error}")
        problems = check_cli(ormix, workdir)
        sizes, size_problems = check_sizes(sizes_tool, workdir) if sizes_tool else (0, [])
    for p in problems:
        print(f"ormix write: {p}")
    kinds = ", ".join(POOLS) + ", mixed"
    print(f"dmtx-check: {len(cases) - failures} of {len(cases)} symbols read back exactly by dmtxread ({kinds})")
    print(f"dmtx-check: {2 - len(problems)} of 2 command checks passed (messages, exit status)")
    for p in size_problems:
        print(f"sizes: {p}")
    if sizes_tool:
        print(f"dmtx-check: {max(0, sizes - len(size_problems))} of 60 sizes read back exactly by dmtxread "
              "(24 squares and 6 rectangles, plain and GS1)")
    return 1 if failures or problems or size_problems or (sizes_tool and sizes != 60) else 0


if __name__ == "__main__":
    sys.exit(main())
