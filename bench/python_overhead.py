#!/usr/bin/env python3
"""Overhead of the Python module over the C++ call, on the corpus images, in one run.

For every image (decoded once with Pillow into a uint8 numpy array) it times, in alternating rounds,
  python: ormix.read_barcodes(array) from Python (argument parsing, the view of the array, the GIL release,
          the conversion of the results to Python objects), and
  c++:    ReadBarcodes on the same view with the same options, looped and timed inside the module,
and keeps each side's fastest round. Prints the totals in ms per image and the overhead in percent.

Usage: bench/python_overhead.py [--corpus DIR] [--rounds N] [--limit N] [--pillow]
Run with the interpreter the module was built for, e.g.
  build/python-venv/bin/python bench/python_overhead.py --corpus ../shared/corpus
"""

import argparse
import json
import pathlib
import time

import numpy as np
from PIL import Image

import ormix


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--corpus", default=str(pathlib.Path(__file__).resolve().parents[2] / "shared" / "corpus"))
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--limit", type=int, default=0, help="only the first N images of the manifest")
    ap.add_argument("--pillow", action="store_true", help="also time Pillow images as input")
    args = ap.parse_args()

    folder = pathlib.Path(args.corpus)
    with open(folder / "manifest.jsonl", encoding="utf-8") as f:
        files = [json.loads(line)["file"] for line in f if line.strip()]
    if args.limit:
        files = files[: args.limit]
    pils = [Image.open(folder / name) for name in files]
    for p in pils:
        p.load()
    arrays = [np.asarray(p) for p in pils]

    inf = float("inf")
    py_best, cpp_best, pil_best = [inf] * len(files), [inf] * len(files), [inf] * len(files)
    symbols_py = symbols_cpp = 0
    for rnd in range(args.rounds):
        for i, a in enumerate(arrays):
            order = (0, 1) if (i + rnd) % 2 == 0 else (1, 0)
            for side in order:
                if side == 0:
                    t = time.perf_counter()
                    n = len(ormix.read_barcodes(a))
                    py_best[i] = min(py_best[i], time.perf_counter() - t)
                    if rnd == 0:
                        symbols_py += n
                else:
                    secs, n = ormix._ormix._time_read_barcodes(a, 1)
                    cpp_best[i] = min(cpp_best[i], secs)
                    if rnd == 0:
                        symbols_cpp += n
            if args.pillow:
                t = time.perf_counter()
                ormix.read_barcodes(pils[i])
                pil_best[i] = min(pil_best[i], time.perf_counter() - t)

    n = len(files)
    py_ms, cpp_ms = 1000 * sum(py_best) / n, 1000 * sum(cpp_best) / n
    overhead_us = [1e6 * (p - c) for p, c in zip(py_best, cpp_best)]
    print(f"images: {n}, rounds: {args.rounds}, symbols found: python {symbols_py}, c++ {symbols_cpp}")
    print(f"c++ ReadBarcodes:          {cpp_ms:8.3f} ms per image")
    print(f"python ormix.read_barcodes:{py_ms:8.3f} ms per image ({100 * (py_ms / cpp_ms - 1):+.2f} %)")
    print(f"overhead per call:         median {np.median(overhead_us):.1f} us, 95th percentile "
          f"{np.percentile(overhead_us, 95):.1f} us")
    if args.pillow:
        pil_ms = 1000 * sum(pil_best) / n
        print(f"python, Pillow image input:{pil_ms:8.3f} ms per image ({100 * (pil_ms / cpp_ms - 1):+.2f} %)")


if __name__ == "__main__":
    main()
