#!/usr/bin/env python3
"""Compares Ormix's Aztec encoder with zint (Debian's zint, `zint -b 92`, used as a black box).

1. Matrices: for every layer count (compact 1..4, full 1..32) both encoders get the same text from one character
   table (upper case, lower case, digits, digits with '.' and ','; upper case after ECI 26), so that both choose
   the same data codewords, with the layer count forced; the matrices must be equal module for module. Texts
   that mix the tables are shown too: there the encoders may choose different mode changes.
2. Layer choice: for texts of several kinds and lengths and the error-correction levels zint offers (--secure=1..4:
   10, 23, 36, 50 percent plus 3 codewords), the symbol both choose, with Ormix given the same percentage.

3. Reading: Ormix (`ormix read`) reads every symbol zint wrote for part 2, and symbols at every forced layer
   count and with an ECI, exactly (bytes compared).

The error-correction rules differ: Ormix's percentage p asks for check bits of at least p% of the data bits plus
11 bits; zint's level asks for check words of at least q% of all the symbol's words plus 3 words. So the layer
choice is compared twice: with p = q, and with the equivalent p = q / (100 - q) (10 -> 12, 23 -> 30, 36 -> 57,
50 -> 100), where only the 11 bits against 3 words and the bit streams' lengths remain.

Usage (after `cmake --preset bench && cmake --build build/bench -j4`; zint from tools/install-deps.sh):
  test/writer/AZCompareZint.py [--encoder build/bench/bench/AZCompareWrite] [--reader build/bench/cli/ormix]
                               [--table] [--seed N]
Exit status 1 when a matrix differs or a zint symbol is not read exactly.
"""
import argparse
import collections
import json
import os
import random
import subprocess
import sys
import tempfile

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


def mode_message(matrix, compact):
    """(layers, data codewords) from the mode message of an upright symbol (no error correction)."""
    c = len(matrix) // 2
    bits = [0] * (28 if compact else 40)
    if compact:
        for i in range(7):
            o = c - 3 + i
            bits[i], bits[i + 7], bits[20 - i], bits[27 - i] = matrix[c - 5][o], matrix[o][c + 5], matrix[c + 5][o], matrix[o][c - 5]
        value = int("".join(map(str, bits[:8])), 2)
        return (value >> 6) + 1, (value & 63) + 1
    for i in range(10):
        o = c - 5 + i + i // 5
        bits[i], bits[i + 10], bits[29 - i], bits[39 - i] = matrix[c - 7][o], matrix[o][c + 7], matrix[c + 7][o], matrix[o][c - 7]
    value = int("".join(map(str, bits[:16])), 2)
    return (value >> 11) + 1, (value & 2047) + 1


def name(compact, layers):
    return f"{'C' if compact else 'F'}{layers}"


MATRIX_KINDS = (  # (name, alphabet, eci, must be equal)
    ("upper", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", None, True),
    ("upper, ECI 26", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 26, True),
    ("lower", "abcdefghijklmnopqrstuvwxyz ", None, True),
    ("digits", "0123456789", None, True),
    ("digits . ,", "0123456789.,", None, True),
    # mode changes are where encoders may choose differently: shown, not required
    ("mixed", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:-/", None, False),
)


def compare_matrices(ormix, rng):
    bad = 0
    print("Matrices with forced layers (texts from one character table, so both choose the same codewords):")
    for kind, alphabet, eci, required in MATRIX_KINDS:
        row = []
        same_words = ormix_fewer = zint_fewer = 0
        for compact, layer_range in ((True, range(1, 5)), (False, range(1, 33))):
            for layers in layer_range:
                # about half the capacity for data, in 5-bit codes at most
                n = max(1, total_bits(layers, compact) // 2 // 5 - (4 if eci else 0))
                if compact:
                    n = min(n, 64 * WORD_SIZE[layers] // 5 - 4)
                text = "".join(rng.choice(alphabet) for _ in range(n)).encode()
                ours, err = ormix.encode(text, 0, -layers if compact else layers, eci or -1)
                theirs, zerr = zint_matrix(text, vers=layers if compact else layers + 4, eci=eci)
                if ours is None or theirs is None:
                    row.append(f"{name(compact, layers)}:error")
                    print(f"  {kind} {name(compact, layers)} {len(text)} chars: ormix {err} zint {zerr}")
                    bad += required
                    continue
                zint_words = mode_message(theirs, compact)[1]
                same_words += zint_words == ours["words"]
                ormix_fewer += ours["words"] < zint_words
                zint_fewer += zint_words < ours["words"]
                diff = sum(a != b for ra, rb in zip(ours["matrix"], theirs) for a, b in zip(ra, rb))
                if len(ours["matrix"]) != len(theirs):
                    diff = -1
                row.append(f"{name(compact, layers)}:{'=' if diff == 0 else 'DIFF'}")
                if diff != 0 and required:
                    bad += 1
                    print(f"  {kind} {name(compact, layers)} {len(text)} chars: {diff} modules differ "
                          f"(sizes {len(ours['matrix'])}, {len(theirs)})")
        equal = sum(r.endswith("=") for r in row)
        print(f"  {kind:14} {equal:2} of {len(row)} layer counts equal (C1..C4, F1..F32)"
              + ("" if required else f"; the data codeword counts agree in {same_words}, Ormix needs fewer in "
                 f"{ormix_fewer}, zint in {zint_fewer}: the encoders choose different mode changes"))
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


ZINT_LEVELS = ((1, 10), (2, 23), (3, 36), (4, 50))  # --secure: percent of the symbol's codewords, plus 3 words


def symbol_facts(compact, layers, words):
    w = WORD_SIZE[layers]
    total = total_bits(layers, compact) // w
    return {"name": name(compact, layers), "w": w, "total": total, "words": words, "bits": words * w,
            "compact": compact, "layers": layers}


def reason(o, z, q):
    """Why Ormix (o) and zint (z) chose differently, for zint's level q percent."""
    if o["bits"] > z["bits"] + max(o["w"], z["w"]):
        return f"Ormix's bit stream is longer ({o['bits']} against {z['bits']} bits in codewords)"
    if z["bits"] > o["bits"] + max(o["w"], z["w"]):
        return f"zint's bit stream is longer ({z['bits']} against {o['bits']} bits in codewords)"
    zint_ok = o["total"] - o["words"] >= q * o["total"] / 100 + 3
    smaller = (o["total"] * o["w"]) < (z["total"] * z["w"])
    if smaller and not zint_ok:
        return (f"error correction: Ormix's {o['name']} has {o['total'] - o['words']} check words, enough for its "
                f"rule, zint wants {q}% of {o['total']} + 3 = {q * o['total'] / 100 + 3:.1f}")
    if not smaller:
        return (f"error correction: zint's {z['name']} has {z['total'] - z['words']} check words, fewer than "
                f"Ormix's share of the data bits asks for")
    return "other"


def compare_layers(ormix, rng, show_table, equivalent):
    """Layer choice for the same texts; with `equivalent`, Ormix gets the percentage of the data that matches
    zint's percentage of the symbol (q / (100 - q)), else the same number."""
    counts = collections.Counter()
    lines = []
    symbols = []
    for kind, text in texts(rng):
        for secure, q in ZINT_LEVELS:
            p = min(100, -(-100 * q // (100 - q))) if equivalent else q
            ours, err = ormix.encode(text, p, 0)
            theirs, zerr = zint_matrix(text, secure=secure)
            if theirs is not None:
                symbols.append((text, secure))
            o = symbol_facts(ours["compact"], ours["layers"], ours["words"]) if ours else None
            if theirs is not None:
                compact, layers = symbol_kind(theirs)
                z = symbol_facts(compact, layers, mode_message(theirs, compact)[1])
            else:
                z = None
            same = (o and z and o["name"] == z["name"]) or (o is None and z is None)
            if same:
                why = ""
            elif o is None or z is None:
                why = ("too large for " + ("Ormix" if o is None else "zint") + "; " +
                       ("zint" if o is None else "Ormix") + " has room: its bit stream is shorter")
            else:
                why = reason(o, z, q)
            counts[why.split(" (")[0].split(":")[0] if why else "same"] += 1
            if show_table or not same:
                lines.append(f"| {kind} | {len(text)} | {q} | {p} | {o['name'] if o else 'too large'} "
                             f"{o['words'] if o else ''} | {z['name'] if z else 'too large'} {z['words'] if z else ''} "
                             f"| {why} |")
    title = "equivalent percentage p = q / (100 - q) of the data" if equivalent else "the same number p = q"
    print(f"\nLayer choice against zint --secure (q = 10, 23, 36, 50 percent of the symbol + 3 words), Ormix with "
          f"{title}:")
    for k, v in sorted(counts.items(), key=lambda kv: -kv[1]):
        print(f"  {v:4} {k}")
    if lines:
        print("| text | bytes | zint q | Ormix p | Ormix symbol, data words | zint symbol, data words | reason |")
        print("|---|---|---|---|---|---|---|")
        print("\n".join(lines))
    return symbols


def read_zint_symbols(reader, cases, tmp):
    """Ormix reads the PNG zint writes for every case (text, zint options); returns the failures."""
    files = []
    for i, (text, opts) in enumerate(cases):
        path = os.path.join(tmp, f"z{i}.png")
        escaped = "".join(chr(b) if (b < 128 and chr(b).isalnum()) or b == 32 else f"\\x{b:02X}" for b in text)
        subprocess.run(["zint", "-b", "92", "--binary", "--esc", "-d", escaped, "--scale=2", "-o", path] + opts,
                       check=True, capture_output=True)
        files.append(path)
    found = {}
    for start in range(0, len(files), 100):
        res = subprocess.run([reader, "read", "--formats", "Aztec", "--json"] + files[start:start + 100],
                             capture_output=True)
        for line in res.stdout.splitlines():
            try:
                r = json.loads(line.decode("utf-8"))
            except ValueError as e:
                print(f"  unreadable JSON line from ormix read ({e}): {line[:120]!r}")
                continue
            found[r["file"]] = bytes.fromhex(r["bytes"])
    failures = [(text, opts) for (text, opts), f in zip(cases, files) if found.get(f) != text]
    return failures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--encoder", default="build/bench/bench/AZCompareWrite")
    ap.add_argument("--reader", default="build/bench/cli/ormix")
    ap.add_argument("--table", action="store_true", help="list every layer choice, not only the differences")
    ap.add_argument("--seed", type=int, default=24778)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    ormix = Ormix(args.encoder)
    bad = compare_matrices(ormix, rng)
    symbols = compare_layers(ormix, random.Random(args.seed), args.table, equivalent=False)
    compare_layers(ormix, random.Random(args.seed), args.table, equivalent=True)

    # Ormix reads what zint writes: every symbol of the layer comparison and every forced layer count
    cases = [(text, [f"--secure={secure}"]) for text, secure in symbols]
    for vers in range(1, 37):
        n = max(1, (total_bits(vers if vers <= 4 else vers - 4, vers <= 4) // 10))
        cases.append(("".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZabc0123456789 .,") for _ in range(n // 2)).encode(),
                      [f"--vers={vers}"]))
        cases.append((bytes(rng.randrange(256) for _ in range(n // 8 + 1)), [f"--vers={vers}"]))
    cases.append(("ECI 26 \u00e9".encode(), ["--eci=26"]))
    with tempfile.TemporaryDirectory() as tmp:
        failures = read_zint_symbols(args.reader, cases, tmp)
    print(f"\nOrmix reads {len(cases) - len(failures)} of {len(cases)} zint symbols exactly "
          f"({len(symbols)} from the layer comparison, {len(cases) - len(symbols)} at forced layer counts and ECI)")
    for text, opts in failures[:20]:
        print(f"  not read: {opts} {text[:40]!r}")
    sys.exit(1 if bad or failures else 0)


if __name__ == "__main__":
    main()
