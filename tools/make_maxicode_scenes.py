#!/usr/bin/env python3
"""Draws MaxiCode test scenes from zint's module grids: symbols turned by any angle, slightly skewed, among
clutter, with blur and noise, as 8-bit grey PNG images with a manifest for test/blackbox/BlackboxTest.

Usage: tools/make_maxicode_scenes.py OUT_DIR [--count N] [--seed S]
Needs zint (Debian package zint) for the module grids (zint --dump). The scenes are deterministic for a seed.
"""
import argparse
import json
import math
import os
import random
import struct
import subprocess
import zlib

ROW = math.sqrt(3) / 2
RINGS = [(0.577, 1.362), (2.146, 2.931), (3.715, 4.5)]  # dark rings of the bull's-eye, in module distances


def grid_of(args):
    out = subprocess.run(["zint", "-b", "57", "--dump"] + args, check=True, capture_output=True, text=True).stdout
    rows = [int(line.replace(" ", ""), 16) for line in out.split("\n") if line.strip()]
    assert len(rows) == 33
    return [[(r >> (31 - x)) & 1 for x in range(30)] for r in rows]


def dark_at(grid, s, t):
    """Colour of symbol point (s, t): module distances from the bull's-eye centre, t down the rows."""
    r = math.hypot(s, t)
    if r < 5.0:
        return any(a <= r < b for a, b in RINGS)
    y0 = round(t / ROW + 16)
    best = None
    for y in (y0 - 1, y0, y0 + 1):
        if not 0 <= y < 33:
            continue
        x = round(s - 0.5 * (y & 1) + 14)
        for xx in (x - 1, x, x + 1):
            if not 0 <= xx < 30 or (y & 1 and xx == 29):
                continue
            d = math.hypot(s - (xx + 0.5 * (y & 1) - 14), t - (y - 16) * ROW)
            if best is None or d < best[0]:
                best = (d, grid[y][xx])
    return best is not None and best[0] < 0.5 and best[1] == 1


def scene(rng, grid, width, height, pitch, angle, skew, shear, blur, noise, clutter):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    # symbol -> image: rotation * [1+skew, shear; 0, 1-skew] * pitch
    m = [[(1 + skew) * pitch, shear * pitch], [0.0, (1 - skew) * pitch]]
    a = [[ca * m[0][0] - sa * m[1][0], ca * m[0][1] - sa * m[1][1]],
         [sa * m[0][0] + ca * m[1][0], sa * m[0][1] + ca * m[1][1]]]
    det = a[0][0] * a[1][1] - a[0][1] * a[1][0]
    inv = [[a[1][1] / det, -a[0][1] / det], [-a[1][0] / det, a[0][0] / det]]
    extent = 22 * pitch * (1 + abs(skew) + abs(shear))
    cx = rng.uniform(extent, max(extent, width - extent))
    cy = rng.uniform(extent, max(extent, height - extent))

    img = [[235.0] * width for _ in range(height)]
    if clutter:
        for _ in range(clutter):  # text-like blobs and stripes around the symbol
            w, h = rng.randint(3, 40), rng.randint(3, 14)
            x0, y0 = rng.randint(0, width - 1), rng.randint(0, height - 1)
            if math.hypot(x0 + w / 2 - cx, y0 + h / 2 - cy) < 20 * pitch + max(w, h):
                continue
            v = rng.uniform(20, 120)
            for y in range(y0, min(height, y0 + h)):
                for x in range(x0, min(width, x0 + w)):
                    img[y][x] = v
    sub = [(-0.25, -0.25), (0.25, -0.25), (-0.25, 0.25), (0.25, 0.25)]
    for y in range(height):
        for x in range(width):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            if abs(dx) > extent or abs(dy) > extent:
                continue
            s0, t0 = inv[0][0] * dx + inv[0][1] * dy, inv[1][0] * dx + inv[1][1] * dy
            if abs(s0) > 17 or abs(t0) > 16:
                continue
            n = 0
            for ox, oy in sub:
                s = s0 + inv[0][0] * ox + inv[0][1] * oy
                t = t0 + inv[1][0] * ox + inv[1][1] * oy
                n += dark_at(grid, s, t)
            img[y][x] = 235 - n / 4 * 205
    if blur > 0:  # box blur of radius 1, repeated
        for _ in range(blur):
            img = [[sum(img[yy][xx] for yy in range(max(0, y - 1), min(height, y + 2))
                        for xx in range(max(0, x - 1), min(width, x + 2))) /
                    ((min(height, y + 2) - max(0, y - 1)) * (min(width, x + 2) - max(0, x - 1)))
                    for x in range(width)] for y in range(height)]
    return bytes(max(0, min(255, int(v + rng.gauss(0, noise)))) for row in img for v in row)


def write_png(path, width, height, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + pixels[y * width:(y + 1) * width] for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--count", type=int, default=20)
    ap.add_argument("--seed", default="maxicode-scenes")
    ap.add_argument("--module-px", type=float, nargs=2, default=[3.2, 6.0], help="range of the module size")
    ap.add_argument("--skew", type=float, default=0.08, help="largest stretch and shear")
    ap.add_argument("--blur", type=int, default=1, help="most box-blur passes")
    ap.add_argument("--noise", type=float, default=8, help="largest noise deviation")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    folder = os.path.join(args.out, "hard")
    os.makedirs(folder, exist_ok=True)
    words = "alpha bravo charlie delta echo parcel label scanner zone 12345 lot".split()
    lines = []
    for i in range(args.count):
        text = " ".join(rng.choice(words) for _ in range(rng.randint(1, 6)))
        grid = grid_of(["--mode=4", "-d", text])
        pitch = rng.uniform(*args.module_px)
        angle = rng.uniform(0, 360)
        skew = rng.uniform(-args.skew, args.skew)
        shear = rng.uniform(-args.skew, args.skew)
        blur = rng.choice([0, 0] + list(range(1, args.blur + 1)))
        noise = rng.choice([0, args.noise / 2, args.noise])
        clutter = rng.choice([0, 60, 200])
        width, height = int(40 * pitch) + rng.randint(40, 300), int(40 * pitch) + rng.randint(40, 240)
        data = scene(rng, grid, width, height, pitch, angle, skew, shear, blur, noise, clutter)
        name = f"hard/maxicode-scene-{i:03d}.png"
        write_png(os.path.join(args.out, name), width, height, data)
        tags = [f"module_px:{pitch:.2f}", f"rotation:{angle:.0f}", f"skew:{skew:.2f}", f"shear:{shear:.2f}"]
        tags += [f"blur:{blur}"] * (blur > 0) + [f"noise:{noise:g}"] * (noise > 0) + ["clutter"] * (clutter > 0)
        lines.append(json.dumps({"file": name, "level": "hard", "distortions": tags, "generator": "zint",
                                 "width": width, "height": height,
                                 "symbols": [{"format": "MaxiCode", "text": text, "ec_level": "4"}]}))
    with open(os.path.join(args.out, "manifest.jsonl"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
