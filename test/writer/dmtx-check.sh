#!/usr/bin/env bash
# Independent check of the Data Matrix writer: writes 270 varied symbols with `ormix write --format DataMatrix
# TEXT out.png` (no other option) and requires libdmtx's dmtxread to decode every one to exactly that text; then
# every standard size, square and rectangular, plain and GS1, written through the library (dmtx_sizes.cpp,
# compiled here against the build's library).
# Usage: test/writer/dmtx-check.sh [path to ormix]   (default: build/release/cli/ormix)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
ormix="${1:-$here/../../build/release/cli/ormix}"

for tool in dmtxread python3 "${CXX:-c++}"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "dmtx-check: $tool is missing (run tools/install-deps.sh)" >&2; exit 2; }
done

build="$(cd "$(dirname "$ormix")/.." && pwd)"
sizes="$build/test/writer/dmtx_sizes"
mkdir -p "$(dirname "$sizes")"
"${CXX:-c++}" -std=c++20 -O1 -I"$here/../../src" "$here/dmtx_sizes.cpp" -o "$sizes" \
    -L"$build/src" -Wl,-rpath,"$build/src" -lormix

exec python3 "$here/dmtx_check.py" "$ormix" "$sizes"
