#!/usr/bin/env bash
# Independent check of the Data Matrix writer: writes 270 varied symbols with `ormix write --format DataMatrix
# TEXT out.png` (no other option) and requires libdmtx's dmtxread to decode every one to exactly that text.
# Usage: test/writer/dmtx-check.sh [path to ormix]   (default: build/release/cli/ormix)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
ormix="${1:-$here/../../build/release/cli/ormix}"

for tool in dmtxread python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "dmtx-check: $tool is missing (run tools/install-deps.sh)" >&2; exit 2; }
done

exec python3 "$here/dmtx_check.py" "$ormix"
