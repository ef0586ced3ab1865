#!/usr/bin/env python3
"""Writes varied QR Code and linear symbols with `ormix write` and checks that zbarimg reads each back exactly.

The texts cover every data mode (numeric, alphanumeric, byte, Kanji) and the character sets that ZBar
interprets (no ECI for ASCII, ECI 3 ISO-8859-1, ECI 26 UTF-8, Shift_JIS), all four error-correction levels,
several margins and image sizes, and lengths from 1 character to versions in the thirties."""

import concurrent.futures
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from gtin_digits import check_digit, upce_to_upca  # noqa: E402

ALNUM = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:"
ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
LATIN1 = "".join(chr(c) for c in range(0xA0, 0x100)) + "abcdefghijklmnopqrstuvwxyz"
UNICODE = [(0x20, 0x7E), (0xA0, 0x17F), (0x391, 0x3C9), (0x410, 0x44F), (0x5D0, 0x5EA), (0x3041, 0x3093),
           (0x4E00, 0x9FA5), (0xAC00, 0xD7A3), (0x1F600, 0x1F64F)]


def kanji_pool():
    pool = []
    for lead in list(range(0x88, 0x98)):
        for trail in range(0x40, 0xFD):
            if trail == 0x7F:
                continue
            try:
                c = bytes([lead, trail]).decode("shift_jis")
            except UnicodeDecodeError:
                continue
            if len(c) == 1:
                pool.append(c)
    return pool


def make_cases(rng):
    kanji = kanji_pool()
    kinds = ["numeric", "alnum", "ascii", "latin1", "utf8", "kanji"]
    cases = []
    for i in range(240):
        kind = kinds[i % len(kinds)]
        # mostly short and medium texts, every tenth one long
        n = rng.randint(200, 700) if i % 10 == 9 else rng.randint(1, 150)
        charset = None
        if kind == "numeric":
            text = "".join(rng.choice("0123456789") for _ in range(n * 2))
        elif kind == "alnum":
            text = "A" + "".join(rng.choice(ALNUM) for _ in range(n))
        elif kind == "ascii":
            text = "a" + "".join(rng.choice(ASCII) for _ in range(n))
        elif kind == "latin1":
            text = "\u00e9" + "".join(rng.choice(LATIN1) for _ in range(n))
            charset = "ISO-8859-1"
        elif kind == "utf8":
            text = "".join(chr(rng.randint(*rng.choice(UNICODE))) for _ in range(max(1, n // 2)))
            charset = "UTF-8"
        else:
            text = "".join(rng.choice(kanji) for _ in range(max(1, n // 3)))
            charset = "Shift_JIS"
        ecc = "LMQH"[i % 4]
        margin = rng.randint(2, 6)
        side = rng.randint(300, 500) if n < 200 else 800
        cases.append({"text": text, "kind": kind, "charset": charset, "ecc": ecc, "margin": margin,
                      "size": f"{side}x{side}"})
    return cases




def make_linear_cases(rng):
    """20 seeded random valid texts per linear format, each with the text zbarimg reports for it (ZBar gives UPC-A
    and UPC-E in their 13-digit EAN-13 form and Codabar with its start and stop characters)."""
    digits = lambda n: "".join(rng.choice("0123456789") for _ in range(n))
    printable = "".join(chr(c) for c in range(0x20, 0x7F))
    code39 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"
    cases = []
    for _ in range(20):
        t = digits(12)
        cases.append(("EAN-13", t, t + check_digit(t)))
        t = digits(7)
        cases.append(("EAN-8", t, t + check_digit(t)))
        t = digits(11)
        cases.append(("UPC-A", t, "0" + t + check_digit(t)))
        t = "0" + digits(6)  # ZBar reads number system 0 only
        upca = upce_to_upca(t)
        cases.append(("UPC-E", t, "0" + upca + check_digit(upca)))
        t = "".join(rng.choice(printable) for _ in range(rng.randint(1, 40)))
        cases.append(("Code128", t, t))
        t = "".join(rng.choice(code39) for _ in range(rng.randint(1, 30))).strip() or "A"
        cases.append(("Code39", t, t))
        t = "".join(rng.choice(printable) for _ in range(rng.randint(1, 30)))
        cases.append(("Code93", t, t))
        t = rng.choice("ABCD") + "".join(rng.choice("0123456789-$:/.+") for _ in range(rng.randint(3, 20))) + \
            rng.choice("ABCD")
        cases.append(("Codabar", t, t))
        t = digits(2 * rng.randint(3, 15))
        cases.append(("ITF", t, t))
    return cases


def run_linear(ormix, workdir, index, case):
    fmt, text, expected = case
    path = os.path.join(workdir, f"linear{index:03}.png")
    w = subprocess.run([ormix, "write", "--format", fmt, "--", text, path], capture_output=True)
    if w.returncode != 0 or not os.path.exists(path):
        return f"ormix write failed ({w.returncode}): {w.stderr.decode(errors='replace').strip()}"
    r = subprocess.run(["zbarimg", "--nodbus", "--raw", "-q", path], capture_output=True)
    got = r.stdout.decode("utf-8", errors="replace").removesuffix("\n")
    if r.returncode != 0:
        return "zbarimg found nothing"
    return None if got == expected else f"zbarimg read {got!r}, expected {expected!r}"


def run(ormix, workdir, index, case):
    path = os.path.join(workdir, f"qr{index:03}.png")
    cmd = [ormix, "write", "--format", "QRCode", "--ecc", case["ecc"], "--margin", str(case["margin"]),
           "--size", case["size"]]
    if case["charset"]:
        cmd += ["--charset", case["charset"]]
    cmd += ["--", case["text"], path]
    w = subprocess.run(cmd, capture_output=True)
    if w.returncode != 0 or not os.path.exists(path):
        return f"ormix write failed ({w.returncode}): {w.stderr.decode(errors='replace').strip()}"
    r = subprocess.run(["zbarimg", "--nodbus", "--raw", "-q", path], capture_output=True)
    if r.returncode != 0:
        return f"zbarimg found nothing (status {r.returncode})"
    got = r.stdout.decode("utf-8", errors="replace")
    if got.endswith("\n"):
        got = got[:-1]
    if got != case["text"]:
        return f"zbarimg read {got[:60]!r}..., expected {case['text'][:60]!r}..."
    return None


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def check_cli(ormix, workdir):
    """The command's other outputs and its failures: one line on stderr and exit status 2."""
    problems = []

    def write(*args):  # in the scratch folder: the failing cases name a relative x.png
        return subprocess.run([os.path.abspath(ormix), "write", *args], capture_output=True, cwd=workdir)

    for args, message in [
        (["--format", "MaxiCode", "x", "x.png"], "ormix write: Unsupported format: MaxiCode"),
        (["--format", "QRCode", "", "x.png"], "ormix write: Found empty contents"),
        (["--format", "QRCode", "a" * 2954, "x.png"], "ormix write: Data too big"),
        (["--format", "QRCode", "--ecc", "H", "1" * 3058, "x.png"], "ormix write: Data too big"),
        (["--format", "QRCode", "--charset", "ISO-8859-1", "\u65e5\u672c", "x.png"],
         "ormix write: the character '\u65e5' (U+65E5) cannot be written in ISO-8859-1"),
        (["--format", "QRCode", "--charset", "ASCII", "caf\u00e9", "x.png"],
         "ormix write: the character '\u00e9' (U+00E9) cannot be written in ASCII"),
        (["--format", "QRCode", "--type", "gif", "x", "x.png"],
         "ormix write: unknown type 'gif' (png, svg, pgm, txt or blocks)"),
        ([], "ormix write: no format, text or output given\nTry 'ormix write --help' for more information."),
        (["--format", "QRCode", "x", "x.bmp"], "ormix write: unknown output type 'x.bmp' (.png, .svg, .pgm, .txt or -)"),
        (["--format", "QRCode", "--ecc", "Z", "x", "x.png"],
         "ormix write: invalid error-correction level 'Z' (0 to 8, L, M, Q, H, or 0% to 100% for Aztec)"),
        (["--format", "Aztec", "--ecc", "101%", "x", "x.png"],
         "ormix write: invalid error-correction level '101%' (0 to 8, L, M, Q, H, or 0% to 100% for Aztec)"),
        (["--format", "QRCode", "--ecc", "23%", "x", "x.png"],
         "ormix write: an error-correction percentage is for Aztec only (QRCode: 0 to 8, L, M, Q or H)"),
        (["--format", "DataMatrix", "--text", "x", "x.png"], "ormix write: --text is for linear formats only"),
        (["--format", "QRCode", "--scale", "0", "x", "x.png"], "ormix write: invalid scale '0' (1 to 100)"),
    ]:
        r = write(*args)
        err = r.stderr.decode(errors="replace")
        if r.returncode != 2 or err != message + "\n":
            problems.append(f"{args[:4]}: status {r.returncode}, stderr {err!r}, expected {message!r}")

    base = os.path.join(workdir, "cli")
    for ext in ["svg", "pgm", "txt"]:
        r = write("--format", "QRCode", "--margin", "0", "HELLO", f"{base}.{ext}")
        if r.returncode != 0:
            problems.append(f".{ext}: status {r.returncode}")
            continue
        data = open(f"{base}.{ext}", "rb").read()
        ok = {"svg": data.startswith(b'<?xml version="1.0" encoding="UTF-8"?>\n<svg ') and b'viewBox="0 0 21 21"' in data
                      and b'width="84" height="84"' in data and b'fill="#fff"' in data,
              "pgm": data.startswith(b"P5\n84 84\n255\n") and len(data) == 13 + 84 * 84,
              "txt": data.count(b"\n") == 21 and data.startswith(b"X X X X X X X ")}[ext]
        if not ok:
            problems.append(f".{ext}: unexpected content {data[:40]!r}")
    # with no option but the format, the PNG is readable as it is (4 pixels per module)
    r = write("--format", "QRCode", "default size", f"{base}.png")
    z = subprocess.run(["zbarimg", "--raw", "-q", f"{base}.png"], capture_output=True)
    if r.returncode != 0 or z.stdout.decode().rstrip("\n") != "default size":
        problems.append(f"default .png: status {r.returncode}, zbarimg read {z.stdout[:40]!r}")
    # block characters draw the light modules (dark terminals), --invert the dark ones
    r = write("--format", "QRCode", "--type", "blocks", "HELLO", "-")
    inverted = write("--format", "QRCode", "--type", "blocks", "--invert", "HELLO", "-")
    lines = r.stdout.decode().splitlines()
    if r.returncode != 0 or len(lines) != 15 or not lines[0].startswith("\u2588" * 29) or \
            inverted.stdout.decode().splitlines()[0] != " " * 29:
        problems.append(f"'-' blocks: status {r.returncode}, {len(r.stdout)} bytes")
    # '-' not on a terminal: a PNG image; TEXT '-' from the standard input without its line break
    r = subprocess.run([ormix, "write", "--format", "QRCode", "-", "-"], capture_output=True)
    if r.returncode != 2:
        problems.append("TEXT and OUTPUT both '-' accepted")
    r = subprocess.run([ormix, "write", "--format", "Code128", "-", "-"], input=b"piped text\n", capture_output=True)
    if r.returncode != 2:
        problems.append("TEXT and OUTPUT both '-' accepted")
    r = subprocess.run([ormix, "write", "--format", "QRCode", "-", f"{base}-stdin.png"], input=b"piped text\n",
                       capture_output=True)
    z = subprocess.run(["zbarimg", "--nodbus", "--raw", "-q", f"{base}-stdin.png"], capture_output=True)
    if r.returncode != 0 or z.stdout != b"piped text\n":
        problems.append(f"TEXT '-': status {r.returncode}, zbarimg read {z.stdout!r}")
    r = write("--format", "EAN-13", "400638133393", "-")
    if r.returncode != 0 or not r.stdout.startswith(b"\x89PNG"):
        problems.append(f"'-' to a pipe: status {r.returncode}, {r.stdout[:8]!r}")
    # --text: the line under the bars leaves the symbol readable and shows the text, with the check digit that
    # EAN/UPC add when it is left out; non-printable characters are left out of the line
    for fmt, text, line in [("EAN-13", "400638133393", "4006381333931"), ("EAN-8", "1234567", "12345670"),
                            ("UPC-A", "03600029145", "036000291452"), ("UPC-E", "0123456", "01234565"),
                            ("Code128", "a<b>&c\x1d!", "a<b>&c!"), ("Code39", "CODE 39", "CODE 39"),
                            ("Code93", "Code 93", "Code 93"), ("Codabar", "A40156B", "A40156B"),
                            ("ITF", "00012345678905", "00012345678905")]:
        plain, with_text = f"{base}-plain.png", f"{base}-text.png"
        r1, r2 = write("--format", fmt, "--", text, plain), write("--format", fmt, "--text", "--", text, with_text)
        z = subprocess.run(["zbarimg", "--nodbus", "--raw", "-q", with_text], capture_output=True)
        if r1.returncode or r2.returncode or z.returncode:
            problems.append(f"--text {fmt}: status {r1.returncode}/{r2.returncode}, zbarimg status {z.returncode}")
            continue
        (w1, h1), (w2, h2) = png_size(plain), png_size(with_text)
        if w2 < w1 or h2 <= h1:
            problems.append(f"--text {fmt}: {w2}x{h2} image, {w1}x{h1} without the text")
        r = write("--format", fmt, "--text", "--", text, f"{base}-text.svg")
        svg = open(f"{base}-text.svg", encoding="utf-8").read() if r.returncode == 0 else ""
        escaped = line.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
        if 'font-family="monospace"' not in svg or f">{escaped}</text>" not in svg:
            problems.append(f"--text {fmt} SVG: no text line {escaped!r}")
    # the default PNG: 4 pixels per module with the whole quiet zone (QR Code: 21 + 2 * 4 modules)
    write("--format", "QRCode", "HELLO", f"{base}-default.png")
    if png_size(f"{base}-default.png") != (116, 116):
        problems.append(f"default QR Code PNG: {png_size(base + '-default.png')}, expected 116x116")
    # --ecc N% for Aztec: read back (by Ormix: no independent Aztec reader is at hand), a larger share never gives
    # a smaller symbol, and the extremes differ
    sides = []
    for percent in ["0%", "23%", "50%", "90%"]:
        r = write("--format", "Aztec", "--ecc", percent, "--type", "txt", "Aztec percentages", "-")
        p = write("--format", "Aztec", "--ecc", percent, "Aztec percentages", f"{base}-aztec.png")
        back = subprocess.run([os.path.abspath(ormix), "read", "--formats", "Aztec", f"{base}-aztec.png"],
                              capture_output=True).stdout.decode(errors="replace")
        sides.append(r.stdout.count(b"\n"))
        if r.returncode or p.returncode or back != "Aztec: Aztec percentages\n":
            problems.append(f"--ecc {percent} Aztec: status {r.returncode}/{p.returncode}, read {back!r}")
    if sides != sorted(sides) or sides[0] == sides[-1]:
        problems.append(f"--ecc 0% to 90% Aztec: symbol sides {sides}")
    # non-ASCII text goes as UTF-8 with ECI by default, and reads back exactly
    for text in ["\u041f\u0440\u0438\u0432\u0435\u0442", "\u00c4\u00d6\u00dc"]:
        r = write("--format", "QRCode", text, f"{base}-utf8.png")
        z = subprocess.run(["zbarimg", "--nodbus", "--raw", "-q", f"{base}-utf8.png"], capture_output=True)
        if r.returncode != 0 or z.stdout.decode(errors="replace") != text + "\n":
            problems.append(f"default charset: {text!r} read back as {z.stdout!r}")
    return problems


def main():
    ormix = sys.argv[1] if len(sys.argv) > 1 else "build/release/cli/ormix"
    if not os.access(ormix, os.X_OK):
        print(f"zbar-check: {ormix} is not an executable", file=sys.stderr)
        return 2
    cases = make_cases(random.Random(20261222))
    failures = 0
    with tempfile.TemporaryDirectory() as workdir, concurrent.futures.ThreadPoolExecutor(4) as pool:
        results = pool.map(lambda ic: run(ormix, workdir, *ic), enumerate(cases))
        for i, (case, error) in enumerate(zip(cases, results)):
            if error:
                failures += 1
                if failures <= 20:
                        print(f"case {i} ({case['kind']}, {len(case['text'])} characters, ecc {case['ecc']}, "
                          f"charset {case['charset']}): {error}")
        linear = make_linear_cases(random.Random(20261223))
        linear_failures = 0
        for case, error in zip(linear, pool.map(lambda ic: run_linear(ormix, workdir, *ic), enumerate(linear))):
            if error:
                linear_failures += 1
                print(f"{case[0]} {case[1]!r}: {error}")
        failures += linear_failures
        problems = check_cli(ormix, workdir)
    for p in problems:
        print(f"ormix write: {p}")
    kinds = sorted({c["kind"] for c in cases})
    print(f"zbar-check: {len(cases) - (failures - linear_failures)} of {len(cases)} QR Code symbols read back exactly by "
          f"zbarimg ({', '.join(kinds)}; levels L, M, Q, H)")
    print(f"zbar-check: {len(linear) - linear_failures} of {len(linear)} linear symbols (20 per format, no option but "
          f"the format) read back exactly by zbarimg")
    print(f"zbar-check: {len(problems)} problems in the command checks (messages, exit status, outputs)")
    return 1 if failures or problems else 0


if __name__ == "__main__":
    sys.exit(main())
