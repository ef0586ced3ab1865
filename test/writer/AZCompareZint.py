#!/usr/bin/env python3
"""Compares Ormix's Aztec encoder with zint (Debian's zint, `zint -b 92`, used as a black box).

1. Matrices: for every layer count (compact 1..4, full 1..32) both encoders get the same text of upper-case
   letters and spaces (so both choose the same data codewords) with the layer count forced; the matrices must be
   equal module for module. The same with an ECI designator (ECI 26) in front.
2. Layer choice: for texts of several kinds and lengths and the error-correction levels zint offers (--secure=1..4:
   10, 23, 36, 50 percent plus 3 codewords), the symbol both choose, with Ormix given the same percentage.

Usage: test/writer/AZCompareZint.py [--encoder build/bench/bench/AZCompareWrite] [--table]
Exit status 1 when a matrix differs.
"""
import argparse
import collections
import random
import subprocess
import sys

WORD_SIZE = [4, 6, 6] + [8] * 6 + [10] * 14 + [12] * 10


def total_bits(layers, compact):
    return ((88 if compact else 112) + 16 * layers) * layers


def zint_matrix(data, vers=None, secure=None, eci=None):
    escaped = "".join(chr(b) if (b < 128 and chr(b).isalnum()) or b == 32 else f"\\x{b:02X}" for b in data)
    cmd = ["zint", "-b", "92", "--binary", "--esc", "--dump", "-d", escaped]
    if vers is not None:
        cmd.append(f"--vers={vers}")
    if secure is not None:
        cmd.append(f"--secure={secure}")
    if eci is not None:
        cmd.append(f"--eci={eci}")
    res = subprocess.run(cmd, capture_output=True)
    if res.returncode not in (0, 2):  # 2: a warning
        return None, res.stderr.decode(errors="replace").strip()
    rows = [line.replace(" ", "") for line in res.stdout.decode().splitlines() if line.strip()]
    size = len(rows)
    return [[int(bin(int(r, 16))[2:].zfill(len(r) * 4)[x]) for x in range(size)] for r in rows], None


class Ormix:
    def __init__(self, path):
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def encode(self, data, ecc, layers, eci=-1):
        self.proc.stdin.write(f"{ecc} {layers} {eci} {data.hex()}\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline().strip()
        if line.startswith("error"):
            return None, line[6:]
        _, compact, layers, words, size, rows = line.split(" ")
        matrix = [[int(c) for c in row] for row in rows.split("/")]
        return {"compact": compact == "1", "layers": int(layers), "words": int(words), "matrix": matrix}, None


def symbol_kind(matrix):
    """(compact, layers) of a matrix: full symbols have a dark ring at distance 6 and a light one at 5."""
    n = len(matrix)
    c = n // 2

    def ring(d):
        return [matrix[y][x] for y in range(c - d, c + d + 1) for x in range(c - d, c + d + 1)
                if max(abs(x - c), abs(y - c)) == d]

    full = n >= 19 and all(ring(6)) and not any(ring(5))
    if not full:
        return True, (n - 11) // 4
    for layers in range(1, 33):
        if 4 * layers + 2 * ((2 * layers + 6) // 15) + 15 == n:
            return False, layers
    return False, -1


def name(compact, layers):
    return f"{'C' if compact else 'F'}{layers}"


def compare_matrices(ormix, rng):
    bad = 0
    print("Matrices with forced layers (upper-case text, same data codewords):")
    for eci in (None, 26):
        row = []
        for compact, layer_range in ((True, range(1, 5)), (False, range(1, 33))):
            for layers in layer_range:
                # about 60% of the capacity for data, in 5-bit Upper codes
                n = max(1, total_bits(layers, compact) * 6 // 10 // 5 - (4 if eci else 0))
                if compact:
                    n = min(n, 64 * WORD_SIZE[layers] // 5 - 4)
                text = "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ ") for _ in range(n)).encode()
                ours, err = ormix.encode(text, 0, -layers if compact else layers, eci or -1)
                theirs, zerr = zint_matrix(text, vers=layers if compact else layers + 4, eci=eci)
                if ours is None or theirs is None:
                    row.append(f"{name(compact, layers)}:error")
                    print(f"  {name(compact, layers)} {len(text)} chars: ormix {err} zint {zerr}")
                    bad += 1
                    continue
                diff = sum(a != b for ra, rb in zip(ours["matrix"], theirs) for a, b in zip(ra, rb))
                if len(ours["matrix"]) != len(theirs):
                    diff = -1
                row.append(f"{name(compact, layers)}:{'=' if diff == 0 else 'DIFF'}")
                if diff != 0:
                    bad += 1
                    print(f"  {name(compact, layers)} {len(text)} chars: {diff} modules differ "
                          f"(sizes {len(ours['matrix'])}, {len(theirs)})")
        print(f"  eci {eci or 'none'}: " + " ".join(row))
        print(f"  eci {eci or 'none'}: {sum(r.endswith('=') for r in row)} of {len(row)} layer counts equal")
    return bad


def texts(rng):
    kinds = {
        "upper": "ABCDEFGHIJKLMNOPQRSTUVWXYZ ",
        "digits": "0123456789",
        "mixed-case": "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:-/",
        "binary": None,
    }
    lengths = [1, 3, 6, 10, 15, 20, 30, 40, 50, 70, 100, 150, 200, 300, 500, 800, 1200, 1800]
    for kind, alphabet in kinds.items():
        for n in lengths:
            if alphabet is None:
                yield kind, bytes(rng.randrange(256) for _ in range(n))
            else:
                yield kind, "".join(rng.choice(alphabet) for _ in range(n)).encode()


def compare_layers(ormix, rng, show_table):
    counts = collections.Counter()
    lines = []
    for kind, text in texts(rng):
        for secure, percent in ((1, 10), (2, 23), (3, 36), (4, 50)):
            ours, err = ormix.encode(text, percent, 0)
            theirs, zerr = zint_matrix(text, secure=secure)
            o = name(ours["compact"], ours["layers"]) if ours else "too large"
            z = name(*symbol_kind(theirs)) if theirs else "too large"
            same = o == z
            counts["same" if same else "different"] += 1
            if show_table or not same:
                lines.append(f"| {kind} | {len(text)} | {percent} | {o} | {z} | {'' if same else 'differs'} |")
    print("\nLayer choice, Ormix eccPercent p against zint --secure (p = 10, 23, 36, 50):")
    print(f"  {counts['same']} equal, {counts['different']} different")
    if lines:
        print("| text | bytes | ecc % | Ormix | zint | |\n|---|---|---|---|---|---|")
        print("\n".join(lines))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--encoder", default="build/bench/bench/AZCompareWrite")
    ap.add_argument("--table", action="store_true", help="list every layer choice, not only the differences")
    ap.add_argument("--seed", type=int, default=24778)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    ormix = Ormix(args.encoder)
    bad = compare_matrices(ormix, rng)
    compare_layers(ormix, rng, args.table)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
