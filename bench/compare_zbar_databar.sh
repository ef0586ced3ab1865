#!/bin/sh
# Compares `ormix read` with ZBar's zbarimg on the DataBar family and DX film edge images of the corpus (ZBar
# reads DataBar and DataBar Expanded only): symbols found with the exact expected text, unmatched results and
# milliseconds per image, each tool in one run over the same images.
#
# Usage: bench/compare_zbar_databar.sh [ORMIX] [CORPUS_DIR] [LEVEL] [--restrict]   (defaults as in compare_zbar.sh)
#   --restrict  ormix reads only these four formats (zbarimg always reads all of its own)
set -e
here=$(cd "$(dirname "$0")" && pwd)
ormix=${1:-$here/../build/release/cli/ormix}
corpus=${2:-$here/../../shared/corpus}
level=${3:-hard}
restrict=${4:-}

command -v zbarimg >/dev/null 2>&1 || { echo "zbarimg missing: tools/install-deps.sh zbar-tools" >&2; exit 1; }

exec python3 "$here/compare_zbar.py" --ormix "$ormix" --corpus "$corpus" --level "$level" \
    --formats DataBar,DataBarExpanded,DataBarLimited,DXFilmEdge $restrict
