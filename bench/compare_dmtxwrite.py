#!/usr/bin/env python3
"""Speed of `ormix write --format DataMatrix TEXT out.png` next to libdmtx's `dmtxwrite` on the same 1,000 texts
(those of bench/DMTexts.h, same generator and seed), one process per text for both, measured in one run.

Both write PNG images of 4 pixels per module with a 4-pixel quiet zone, and the same bytes (ISO-8859-1, no ECI). dmtxwrite uses its default (ASCII)
encodation, Ormix its look-ahead choice of schemes; the summary also gives the symbol sizes both chose."""

import os
import struct
import subprocess
import sys
import tempfile
import time

MASK = (1 << 64) - 1


class Lcg:
    def __init__(self, seed):
        self.state = seed

    def next(self, n):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & MASK
        return (self.state >> 33) % n


POOLS = [
    "0123456789",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ",
    "abcdefghijklmnopqrstuvwxyz0123456789 ",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789*>\r ",
    "".join(chr(c) for c in range(0x20, 0x5F)),
    "".join(chr(c) for c in range(0x20, 0x7F)),
    "abcdefghijklmnopqrstuvwxyz \u00e0\u00e1\u00e2\u00e4\u00e7\u00e8\u00e9\u00ea\u00eb\u00ee\u00ef\u00f4\u00f6"
    "\u00f9\u00fb\u00fc\u00df\u00c9",
]


def texts():
    rng = Lcg(1000)
    res = []
    for i in range(1000):
        kind = i % 8
        length = 200 + rng.next(500 if kind == 6 else 800) if i % 10 == 9 else 1 + rng.next(120)
        if kind == 7:
            text = ""
            while len(text) < length:
                pool = POOLS[rng.next(2)]
                for _ in range(1 + rng.next(8)):
                    text += pool[rng.next(len(pool))]
            text = text[:length]
        else:
            pool = POOLS[kind]
            text = "".join(pool[rng.next(len(pool))] for _ in range(length))
        res.append(text)
    return res


def png_width(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">I", head[16:20])[0], struct.unpack(">I", head[20:24])[0]


def main():
    ormix = sys.argv[1] if len(sys.argv) > 1 else "build/release/cli/ormix"
    samples = texts()
    with tempfile.TemporaryDirectory() as work:
        inputs = []
        for i, t in enumerate(samples):
            p = os.path.join(work, f"t{i:04}.txt")
            with open(p, "wb") as f:
                f.write(t.encode("latin-1"))
            inputs.append(p)
        out_o = os.path.join(work, "o.png")
        out_d = os.path.join(work, "d.png")
        area_o = area_d = 0
        t_o = t_d = 0.0
        failures = 0
        # alternate the two tools text by text, so that both see the same machine load
        for t, p in zip(samples, inputs):
            s = time.perf_counter()
            ro = subprocess.run([ormix, "write", "--format", "DataMatrix", "--charset", "ISO-8859-1", t, out_o],
                                capture_output=True)
            t_o += time.perf_counter() - s
            s = time.perf_counter()
            rd = subprocess.run(["dmtxwrite", "-d", "4", "-m", "4", "-o", out_d, p], capture_output=True)
            t_d += time.perf_counter() - s
            if ro.returncode or rd.returncode:
                failures += 1
                continue
            w, h = png_width(out_o)
            area_o += (w // 4 - 2) * (h // 4 - 2)
            w, h = png_width(out_d)
            area_d += ((w - 8) // 4) * ((h - 8) // 4)
    n = len(samples)
    print(f"texts: {n} ({sum(map(len, samples))} characters), failures: {failures}")
    print(f"ormix write : {t_o:.3f} s, {1000 * t_o / n:.2f} ms per text")
    print(f"dmtxwrite   : {t_d:.3f} s, {1000 * t_d / n:.2f} ms per text")
    print(f"time ratio ormix / dmtxwrite: {t_o / t_d:.3f}")
    print(f"symbol modules, all texts: ormix {area_o}, dmtxwrite {area_d} (ratio {area_o / area_d:.3f})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
