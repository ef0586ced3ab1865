#!/usr/bin/env bash
# Speed of `ormix write --format DataMatrix` next to libdmtx's dmtxwrite on the same 1,000 texts, one process per
# text for both, as a time ratio measured in one run; then the library's own encoding speed on those texts
# (bench/DMEncoderBench.cpp). Builds build/release and build/bench when missing; needs dmtx-utils
# (tools/install-deps.sh).
# Usage: bench/compare-dmtxwrite.sh
set -euo pipefail
cd "$(dirname "$0")/.."

command -v dmtxwrite >/dev/null 2>&1 || { echo "dmtxwrite is missing: run tools/install-deps.sh" >&2; exit 2; }
[ -f build/release/build.ninja ] || cmake --preset release >/dev/null
cmake --build build/release --target ormix >/dev/null
python3 bench/compare_dmtxwrite.py build/release/cli/ormix

[ -f build/bench/build.ninja ] || cmake --preset bench >/dev/null
cmake --build build/bench --target DMEncoderBench >/dev/null
build/bench/bench/DMEncoderBench
