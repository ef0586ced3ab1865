#!/usr/bin/env bash
# Independent check of the Data Matrix writer: writes 270 varied symbols with `ormix write --format DataMatrix
# TEXT out.png` (no other option) and requires libdmtx's dmtxread to decode every one to exactly that text.
# Usage: test/writer/dmtx-check.sh [path to ormix]   (default: build/release/cli/ormix)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
ormix="${1:-$here/../../build/release/cli/ormix}"

missing=()
command -v dmtxread >/dev/null 2>&1 || missing+=(dmtx-utils)
command -v python3 >/dev/null 2>&1 || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq "${missing[@]}"
fi

exec python3 "$here/dmtx_check.py" "$ormix"
