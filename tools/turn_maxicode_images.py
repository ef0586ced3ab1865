#!/usr/bin/env python3
"""Turns the 8-bit grey PNG images of an image-test folder by seeded random angles (bilinear, on a canvas of the
image's background colour, slightly sheared, every second one also seen at an angle), for tests of MaxiCode symbols that are not upright, drawn with
the geometry of real encoders.

Usage: tools/turn_maxicode_images.py SOURCE_DIR OUT_DIR [--count N] [--seed S]
Writes OUT_DIR/<level>/<name>-turned.png and OUT_DIR/manifest.jsonl (the source entries with the new file,
size and a rotation tag).
"""
import argparse
import json
import math
import os
import random
import struct
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour == 0 and interlace == 0, "8-bit grey, not interlaced"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, out, prev = zlib.decompress(idat), bytearray(), bytearray(width)
    for y in range(height):
        f, line = raw[y * (width + 1)], bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        for x in range(width):
            a, b, c = line[x - 1] if x else 0, prev[x], prev[x - 1] if x else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        prev = line
    return width, height, bytes(out)


def write_png(path, width, height, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + pixels[y * width:(y + 1) * width] for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def turn(width, height, src, degrees, shear, perspective):
    ca, sa = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    size = int(math.hypot(width, height) * (1 + abs(shear))) + 16
    background = src[0]
    out = bytearray(size * size)
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - size / 2, y + 0.5 - size / 2
            u, v = ca * dx + sa * dy, -sa * dx + ca * dy
            w = 1 + (perspective[0] * u + perspective[1] * v) / width
            u, v = u / w, v / w
            u -= shear * v
            sx, sy = u + width / 2 - 0.5, v + height / 2 - 0.5
            x0, y0 = math.floor(sx), math.floor(sy)
            fx, fy = sx - x0, sy - y0

            def at(xx, yy):
                return src[yy * width + xx] if 0 <= xx < width and 0 <= yy < height else background
            val = (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) + \
                  (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy
            out[y * size + x] = int(val + 0.5)
    return size, bytes(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("source")
    ap.add_argument("out")
    ap.add_argument("--count", type=int, default=1000)
    ap.add_argument("--seed", default="maxicode-turned")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    entries = [json.loads(line) for line in open(os.path.join(args.source, "manifest.jsonl")) if line.strip()]
    entries = [e for e in entries if e["file"].endswith(".png")][: args.count]
    lines = []
    for i, e in enumerate(entries):
        width, height, pixels = read_png(os.path.join(args.source, e["file"]))
        degrees, shear = rng.uniform(0, 360), rng.uniform(-0.06, 0.06)
        perspective = (rng.uniform(-0.15, 0.15), rng.uniform(-0.15, 0.15)) if i % 2 else (0, 0)
        size, turned = turn(width, height, pixels, degrees, shear, perspective)
        name = os.path.join(e["level"], os.path.basename(e["file"])[:-4] + "-turned.png")
        os.makedirs(os.path.join(args.out, e["level"]), exist_ok=True)
        write_png(os.path.join(args.out, name), size, size, turned)
        tags = e["distortions"] + [f"rotation:{degrees:.0f}", f"shear:{shear:.2f}"] + ["perspective"] * (i % 2)
        lines.append(json.dumps(dict(e, file=name, width=size, height=size, distortions=tags), sort_keys=True,
                                ensure_ascii=False))
    with open(os.path.join(args.out, "manifest.jsonl"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
