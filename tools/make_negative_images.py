#!/usr/bin/env python3
"""Writes a set of images that hold no barcode, for checking that readers give no false result: photo-like
textures (plasma, blurred and sharpened noise), pages of printed text in several fonts, stripes at several widths
and angles, noise, tiles (ImageMagick patterns, checkerboards, grids) and mixtures of these, at several sizes.
Deterministic for a given ImageMagick version (every random source is seeded).

Usage: tools/make_negative_images.py OUT_DIR [COUNT]   (COUNT default 520; needs ImageMagick's convert)
"""
import os
import random
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

FONTS = ["Helvetica", "Times-Roman", "DejaVu-Sans-Mono", "DejaVu-Serif", "Palatino-Roman", "AvantGarde-Book", "Bookman-Light",
         "NewCenturySchlbk-Roman", "Helvetica-Bold", "Courier-Bold", "Times-Italic"]
PATTERNS = ["checkerboard", "hexagons", "bricks", "crosshatch", "hs_diagcross", "hs_cross", "octagons", "circles",
            "hs_vertical", "hs_horizontal", "gray50", "verticalsaw", "horizontalsaw", "fishscales", "smallfishscales"]
WORDS = ("the of and to in is that for it as was with be by on not he this are or his from at which but have an "
         "they you were her she there been one all we their has would when if so no out more what about into time "
         "price order number item total date code lot batch weight 0123 4567 89 No. Ref. page").split()


def text_page(rng, w, h):
    size = rng.choice([8, 10, 12, 14, 18, 24, 32])
    lines = []
    for _ in range(max(2, min(rng.randint(8, 60), int(h / (1.4 * size))))):
        lines.append(" ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 14))))
    args = ["-size", "%dx%d" % (w, h), "xc:white", "-fill", "black", "-font", rng.choice(FONTS),
            "-pointsize", str(size)]
    for i, line in enumerate(lines):
        args += ["-annotate", "+%d+%d" % (rng.randint(0, size), int((i + 1) * 1.4 * size)), line]
    return args


def make(index, out):
    rng = random.Random(index)
    w, h = rng.choice([(320, 240), (640, 480), (800, 600), (1024, 768), (1200, 900), (900, 1200), (480, 640)])
    kind = index % 8
    seed = ["-seed", str(index)]
    if kind == 0:  # photo-like texture
        args = seed + ["-size", "%dx%d" % (w, h), "plasma:", "-colorspace", "gray",
                       "-blur", "0x%d" % rng.randint(0, 6)]
    elif kind == 1:  # printed text
        args = text_page(rng, w, h)
        if rng.random() < 0.5:
            args += ["-rotate", str(rng.uniform(-30, 30)), "-gravity", "center", "-extent", "%dx%d" % (w, h)]
    elif kind == 2:  # stripes at an angle
        period = rng.randint(2, 40)
        duty = rng.randint(1, period - 1) if period > 1 else 1
        args = ["-size", "%dx1" % (2 * w), "xc:white", "-fx", "i %% %d < %d ? 0 : 1" % (period, duty),
                "-scale", "%dx%d!" % (2 * w, 2 * h), "-rotate", str(rng.uniform(0, 180)),
                "-gravity", "center", "-crop", "%dx%d+0+0" % (w, h), "+repage"]
    elif kind == 3:  # noise
        args = seed + ["-size", "%dx%d" % (w, h), "xc:gray50",
                       "+noise", rng.choice(["Random", "Gaussian", "Impulse", "Laplacian", "Poisson"]),
                       "-colorspace", "gray"]
        if rng.random() < 0.5:
            args += ["-blur", "0x%.1f" % rng.uniform(0.5, 3), "-normalize"]
    elif kind == 4:  # tiled patterns, scaled
        args = ["-size", "%dx%d" % (max(1, w // 4), max(1, h // 4)), "pattern:" + rng.choice(PATTERNS),
                "-scale", "%dx%d!" % (w, h)]
    elif kind == 5:  # checkerboards and grids of several cell sizes
        cell = rng.randint(2, 30)
        args = ["-size", "%dx%d" % (w // cell + 1, h // cell + 1), "xc:white", "-fx", "(i + j) % 2",
                "-scale", "%d%%" % (100 * cell), "-crop", "%dx%d+0+0" % (w, h), "+repage"]
        if rng.random() < 0.5:
            args += ["-distort", "SRT", str(rng.uniform(0, 90))]
    elif kind == 6:  # thresholded texture: blobs and speckles, black on white
        args = seed + ["-size", "%dx%d" % (w, h), "xc:", "+noise", "Random", "-colorspace", "gray",
                       "-blur", "0x%d" % rng.randint(1, 8), "-normalize", "-threshold", "%d%%" % rng.randint(35, 65)]
    else:  # text over texture, blurred and compressed like a photo
        args = text_page(rng, w, h) + seed + ["(", "-size", "%dx%d" % (w, h), "plasma:", "-colorspace", "gray", ")",
                                              "-compose", "multiply", "-composite",
                                              "-blur", "0x%.1f" % rng.uniform(0, 1.5), "-quality", "60"]
    ext = "jpg" if kind in (0, 7) else "png"
    path = os.path.join(out, "negative-%03d-%d.%s" % (index, kind, ext))
    subprocess.run(["convert"] + args + ["-colorspace", "gray", "-depth", "8", path], check=True,
                   stderr=subprocess.DEVNULL)
    return path


def main():
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        sys.exit(__doc__)
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 520
    os.makedirs(out, exist_ok=True)
    with ThreadPoolExecutor(4) as pool:
        for path in pool.map(lambda i: make(i, out), range(count)):
            pass
    print("%d images in %s" % (count, out))


if __name__ == "__main__":
    main()
