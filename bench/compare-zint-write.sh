#!/usr/bin/env bash
# Writing speed of `ormix write` next to zint's command line: 1,000 PNG files per format, one process per file,
# on the same texts (see bench/compare_zint_write.py). Builds the release tool when it is missing; needs zint
# (tools/install-deps.sh).
# Usage: bench/compare-zint-write.sh [--count N] [--formats F,...] [--text]
set -euo pipefail
cd "$(dirname "$0")/.."

command -v zint >/dev/null 2>&1 || { echo "zint is missing: run tools/install-deps.sh" >&2; exit 2; }
[ -f build/release/build.ninja ] || cmake --preset release >/dev/null
cmake --build build/release --target ormix >/dev/null
exec python3 bench/compare_zint_write.py build/release/cli/ormix "$@"
