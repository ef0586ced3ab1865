#!/bin/sh
# Compares Ormix's QR Code family reader with ZBar's zbarimg and OpenCV's QRCodeDetector on the QR Code images of
# a corpus (symbols found with the exact expected text, results matching no expected symbol, ms per image), all
# measured in one run. Needs zbar-tools and python3-opencv
# (tools/install-deps.sh --bench).
#
# Usage: bench/QRCompare.sh [BUILD_DIR] [CORPUS_DIR] [LEVEL] [NEGATIVE]
#   BUILD_DIR   a build with benchmarks (default build/bench: cmake --preset bench && cmake --build build/bench)
#   CORPUS_DIR  folder with manifest.jsonl and the images (default ../shared/corpus)
#   LEVEL       clean or hard (default hard)
#   NEGATIVE    optional folder of images without barcodes (tools/make_negative_images.py OUT_DIR): counts the
#               results of Ormix and ZBar on them, all false
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/bench}
corpus=${2:-$here/../../shared/corpus}
level=${3:-hard}
negative=${4:+--negative=$4}

if ! command -v zbarimg >/dev/null 2>&1 || ! /usr/bin/python3 -c "import cv2" >/dev/null 2>&1; then
    echo "zbarimg or python3-opencv is missing: run tools/install-deps.sh --bench" >&2
    exit 2
fi

exec /usr/bin/python3 "$here/QRCompare.py" --reader "$build/bench/QRCompareRead" --corpus "$corpus" --level "$level" $negative
