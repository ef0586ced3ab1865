#!/usr/bin/env python3
"""Reads DataBar symbols made by zint (an independent encoder) with the ormix tool and checks every text.

DataBar: every value of the right outside character (0..2840), of both inside characters (0..1596) and of the
left outside character (0..1379 with a GTIN alone, 1380..2760 in the linear component of composite symbols, whose
value carries the linkage flag). DataBar Limited and DataBar Expanded: a fixed pseudo-random sample that meets
every check value and character group.

Usage: test/databar/check_values.py ORMIX   (needs zint; exits 77, "skipped", without it)
"""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

ormix = sys.argv[1]
if not shutil.which("zint"):
    print("zint not installed: skipped")
    sys.exit(77)


def check_digit(digits):
    total = sum(int(c) * (3 if i % 2 == 0 else 1) for i, c in enumerate(reversed(digits)))
    return str((10 - total % 10) % 10)


def databar_cases():
    for k in range(2841):
        left = 1597 * ((k * 13 + 5) % 1380) + k % 1597
        right = 1597 * k + (k * 7 + 3) % 1597
        digits = "%013d" % (4537077 * left + right)
        yield digits, digits + check_digit(digits)


def composite_run():
    """The left outside values above 1379 need the linkage flag: zint makes them one composite symbol each."""
    cases = []
    for o in range(1380, 2761):
        left = 1597 * o + (o * 11) % (1597 if o < 2760 else 436)
        value = 4537077 * left + (o * 5003) % 4537077 - 10**13
        if 0 <= value < 10**13:
            cases.append("%013d" % value)
    bad = []
    with tempfile.TemporaryDirectory() as tmp:
        files = []
        for i, digits in enumerate(cases):
            f = os.path.join(tmp, "%05d.png" % i)
            subprocess.run(["zint", "-b", "132", "--primary=" + digits, "-d", "[21]A1", "--scale=1", "-w", "4",
                            "--vwhitesp=2", "-o", f], check=True, stdout=subprocess.DEVNULL)
            files.append(f)
        out = subprocess.run([ormix, "read", "--json", "--formats", "DataBar"] + files, stdout=subprocess.PIPE,
                             text=True).stdout
        got = {}
        for line in out.splitlines():
            j = json.loads(line)
            got.setdefault(j["file"], []).append(j["text"])
        bad = [(d, got.get(f)) for d, f in zip(cases, files) if got.get(f) != [d + check_digit(d)]]
    print("%-16s %4d symbols, %d wrong" % ("DataBar (linked)", len(cases), len(bad)))
    for b in bad[:10]:
        print("   ", b)
    return not bad


def limited_cases(rng):
    for _ in range(800):
        digits = "%013d" % rng.randrange(2 * 10**12)
        yield digits, "01" + digits + check_digit(digits)


def expanded_cases(rng):
    alnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!%&()*+,-./:;<=>?_"
    for i in range(400):
        gtin = "9" + "%012d" % rng.randrange(10**12)
        gtin += check_digit(gtin)
        kind = i % 4
        if kind == 0:  # (01) with a weight in kilograms: a compressed method
            ai = "[01]%s[3103]%06d" % (gtin, rng.randrange(32768))
        elif kind == 1:  # (01) and free text: the general-purpose field in all its modes
            text = "".join(rng.choice(alnum) for _ in range(rng.randrange(1, 20))).strip() or "A"
            ai = "[01]%s[90]%s" % (gtin, text)
        elif kind == 2:  # digits only, with a variable-length AI in the middle
            ai = "[10]%s[21]%s" % ("".join(rng.choice("0123456789") for _ in range(rng.randrange(1, 20))),
                                   "".join(rng.choice("0123456789ABC") for _ in range(rng.randrange(1, 15))))
        else:  # (01) with a date
            ai = "[01]%s[3202]%06d[15]%02d%02d%02d" % (gtin, rng.randrange(10000), rng.randrange(100),
                                                      rng.randrange(1, 13), rng.randrange(1, 29))
        yield ai, ai.replace("[", "(").replace("]", ")")


def run(symbology, fmt, cases, extra=(), formats=None):
    cases = list(cases)
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data.txt")
        with open(data, "w") as f:
            f.write("\n".join(c[0] for c in cases) + "\n")
        subprocess.run(["zint", "-b", str(symbology), "--batch", "--scale=1", "-w", "4", "--vwhitesp=2", *extra,
                        "-o", os.path.join(tmp, "~~~~~.png"), "-i", data], check=True, stdout=subprocess.DEVNULL)
        files = [os.path.join(tmp, "%05d.png" % (i + 1)) for i in range(len(cases))]
        out = subprocess.run([ormix, "read", "--json", "--formats", formats or fmt] + files, stdout=subprocess.PIPE,
                             text=True).stdout
        got = {}
        for line in out.splitlines():
            j = json.loads(line)
            got.setdefault(j["file"], []).append(j["text"])
    bad = [(c[0], got.get(f)) for c, f in zip(cases, files) if got.get(f) != [c[1]]]
    print("%-16s %4d symbols, %d wrong" % (fmt, len(cases), len(bad)))
    for b in bad[:10]:
        print("   ", b)
    return not bad


rng = random.Random(24724)
ok = run(29, "DataBar", databar_cases())
ok &= composite_run()
ok &= run(30, "DataBarLimited", limited_cases(rng))
# Expanded symbols are read with DataBar too: their finders and characters resemble DataBar's
ok &= run(31, "DataBarExpanded", expanded_cases(rng), formats="DataBar,DataBarExpanded")
ok &= run(81, "DataBarExpanded", expanded_cases(rng), ["--cols=2"], formats="DataBar,DataBarExpanded")
sys.exit(0 if ok else 1)
