#!/bin/sh
# Compares `ormix read` with ZBar's zbarimg on the same images: symbols found with the exact expected text per
# symbology, unmatched results, and milliseconds per image, both measured in one run each.
#
# Usage: bench/compare_zbar.sh [ORMIX] [CORPUS_DIR] [LEVEL]
#   ORMIX       the ormix binary (default build/release/cli/ormix)
#   CORPUS_DIR  folder with manifest.jsonl and the images (default ../shared/corpus)
#   LEVEL       clean or hard (default hard)
set -e
here=$(cd "$(dirname "$0")" && pwd)
ormix=${1:-$here/../build/release/cli/ormix}
corpus=${2:-$here/../../shared/corpus}
level=${3:-hard}

command -v zbarimg >/dev/null 2>&1 || { echo "zbarimg is missing: run tools/install-deps.sh" >&2; exit 2; }

exec python3 "$here/compare_zbar.py" --ormix "$ormix" --corpus "$corpus" --level "$level" \
    --formats EAN-13,EAN-8,UPC-A,UPC-E,Code128,Code39,Code93,Codabar,ITF
