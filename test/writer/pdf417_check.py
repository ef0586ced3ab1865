#!/usr/bin/env python3
"""Round trips of seeded texts through PDF417 symbols written by `ormix write` and by zint, read by `ormix read`.

Texts: printable ASCII, digits of every length from 1 to 100, Latin-1 text (bytes without ECI), UTF-8 text
with ECI 26, and mixtures of digit runs, text and other characters that make the encoder switch compaction.
Ormix writes each at error-correction level i % 9 (non-ASCII texts without ECI alternately with --charset
ISO-8859-1 and with the command's default, UTF-8 with ECI) and a varied requested size (some taller than wide, so
turned); zint writes the same kinds of texts as PDF417 (-b 55) and compact PDF417 (-b 56) with varied columns
and levels. Every symbol must be read back to exactly its bytes. Prints the misses and a summary."""

import concurrent.futures
import json
import os
import random
import subprocess
import sys
import tempfile

PRINTABLE = "".join(chr(c) for c in range(0x20, 0x7F))
LATIN1 = "".join(chr(c) for c in range(0xA0, 0x100)) + "abcdefghijklmnopqrstuvwxyz ABCXYZ 0123"
UNICODE = [(0x20, 0x7E), (0xA0, 0x17F), (0x391, 0x3C9), (0x410, 0x44F), (0x3041, 0x3093), (0x4E00, 0x9FA5),
           (0x1F600, 0x1F64F)]


def unicode_text(rng, n):
    out = []
    for _ in range(n):
        lo, hi = rng.choice(UNICODE)
        out.append(chr(rng.randint(lo, hi)))
    return "".join(out)


def mixed_text(rng, n, other):
    s = ""
    while len(s) < n:
        k = rng.choice(["digits", "text", "other"])
        m = rng.randint(1, 20)
        if k == "digits":
            s += "".join(rng.choice("0123456789") for _ in range(m))
        elif k == "text":
            s += "".join(rng.choice(PRINTABLE) for _ in range(m))
        else:
            s += "".join(rng.choice(other) for _ in range(min(m, 3)))
    return s


def make_texts(rng):
    """(kind, text, eci) triples; eci is 26 for UTF-8 texts, None for bytes without ECI (Latin-1)."""
    texts = [("digits", "".join(rng.choice("0123456789") for _ in range(n)), None) for n in range(1, 101)]
    for i in range(60):
        n = rng.randint(1, 160) if i % 10 else rng.randint(300, 600)
        texts.append(("text", "".join(rng.choice(PRINTABLE) for _ in range(n)).strip() or "x", None))
        texts.append(("latin1", "".join(rng.choice(LATIN1) for _ in range(max(1, n // 2))), None))
        texts.append(("utf8", unicode_text(rng, max(1, n // 4)), 26))
        texts.append(("mixed", mixed_text(rng, n, "\u00e9\u00fc\u00a9\u00ff"), None))
        texts.append(("mixed-utf8", mixed_text(rng, n, "\u00e9\u0416\u4e2d\U0001F600"), 26))
    return texts


def read_back(ormix, path):
    r = subprocess.run([ormix, "read", "--formats", "PDF417", "--json", path], capture_output=True)
    lines = [l for l in r.stdout.decode("utf-8", errors="replace").split("\n") if l.strip()]
    return [json.loads(l) for l in lines]


def expected_bytes(text, eci):
    return (text.encode("utf-8") if eci == 26 else text.encode("latin-1")).hex().upper()


def check(ormix, path, text, eci, writer_cmd):
    w = subprocess.run(writer_cmd, capture_output=True)
    if w.returncode != 0 or not os.path.exists(path):
        return f"write failed ({w.returncode}): {w.stderr.decode(errors='replace').strip()[:200]}"
    results = read_back(ormix, path)
    if not results:
        return "nothing read"
    want = expected_bytes(text, eci)
    got = [r["bytes"].upper() for r in results]
    if want not in got:
        return f"read {got[0][:40]}..., expected {want[:40]}..."
    if len(results) > 1:
        return f"{len(results)} symbols read"
    return None


def ormix_case(ormix, workdir, i, kind, text, eci, rng):
    path = os.path.join(workdir, f"o{i:04}.png")
    level = i % 9
    cmd = [ormix, "write", "--format", "PDF417", "--ecc", str(level)]
    if eci == 26:
        cmd += ["--charset", "UTF-8"]
    elif any(ord(c) > 0x7F for c in text):
        # bytes without ECI, or the command's default for non-ASCII text: UTF-8 with ECI
        if i % 2:
            cmd += ["--charset", "ISO-8859-1"]
        else:
            eci = 26
    if i % 4 == 1:
        cmd += ["--size", f"{rng.randint(200, 400)}x{rng.randint(600, 900)}"]  # taller than wide: turned
    elif i % 4 == 2:
        cmd += ["--size", f"{rng.randint(600, 1200)}x{rng.randint(200, 500)}"]
    elif i % 4 == 3:
        cmd += ["--scale", str(rng.randint(2, 5))]
    cmd += ["--", text, path]
    return ("ormix", kind, level, check(ormix, path, text, eci, cmd))


def zint_case(ormix, workdir, i, kind, text, eci, rng):
    path = os.path.join(workdir, f"z{i:04}.png")
    compact = i % 3 == 0
    level = rng.randint(0, 8) if i % 2 else -1
    cmd = ["zint", "-b", "56" if compact else "55", "--scale=2", "-o", path]
    if level >= 0:
        cmd.append(f"--secure={level}")
    if i % 5 == 0:
        cmd.append(f"--cols={rng.randint(1, 12)}")
    if eci == 26:
        cmd.append("--eci=26")
    cmd += ["-d", text]
    return ("zint-compact" if compact else "zint", kind, level, check(ormix, path, text, eci, cmd))


def check_cli(ormix, workdir):
    """The command's PDF417 failures: one line on stderr and exit status 2."""
    problems = []
    path = os.path.join(workdir, "x.png")
    for args, message in [
        (["", path], "Found empty contents"),
        (["a" * 3000, path], "Encoded message contains to many code words, message too big"),
        (["--charset", "ISO-8859-1", "a\u20ac", path],
         "the character '\u20ac' (U+20AC) cannot be written in ISO-8859-1"),
        (["--ecc", "9", "x", path], "invalid error-correction level '9' (0 to 8, L, M, Q, H, or 0% to 100% for Aztec)"),
    ]:
        r = subprocess.run([ormix, "write", "--format", "PDF417", *args], capture_output=True)
        err = r.stderr.decode(errors="replace")
        if r.returncode != 2 or err != f"ormix write: {message}\n":
            problems.append(f"{args[:-1]!r:.40}: status {r.returncode}, stderr {err!r}, expected {message!r}")
    return problems


def main():
    args = [a for a in sys.argv[1:] if a != "--ormix-only"]
    ormix_only = len(args) != len(sys.argv) - 1  # only the symbols ormix writes (zint's: test/reader/)
    ormix = args[0] if args else os.path.join(os.path.dirname(__file__), "../../build/release/cli/ormix")
    if not os.access(ormix, os.X_OK):
        print(f"pdf417-check: {ormix} is not an executable", file=sys.stderr)
        return 2
    rng = random.Random(15438)
    texts = make_texts(rng)
    jobs = []
    with tempfile.TemporaryDirectory() as workdir, concurrent.futures.ThreadPoolExecutor(4) as pool:
        for i, (kind, text, eci) in enumerate(texts):
            jobs.append((text, pool.submit(ormix_case, ormix, workdir, i, kind, text, eci, random.Random(i))))
            if not ormix_only:
                jobs.append((text, pool.submit(zint_case, ormix, workdir, i, kind, text, eci, random.Random(-i))))
        summary = {}
        failures = 0
        for problem in check_cli(ormix, workdir):
            failures += 1
            print(f"MISS cli {problem}")
        for text, job in jobs:
            writer, kind, level, problem = job.result()
            key = (writer, kind)
            ok, total = summary.get(key, (0, 0))
            summary[key] = (ok + (problem is None), total + 1)
            if problem:
                failures += 1
                print(f"MISS {writer} {kind} level {level} {text[:40]!r}: {problem}")
    for (writer, kind), (ok, total) in sorted(summary.items()):
        print(f"{writer:13} {kind:11} {ok:4}/{total}")
    print(f"pdf417-check: {failures} problems; symbols read back exactly: "
          f"{sum(ok for ok, _ in summary.values())}/{len(jobs)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
