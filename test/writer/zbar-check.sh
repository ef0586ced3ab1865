#!/usr/bin/env bash
# Independent check of the QR Code writer: writes 240 varied symbols with `ormix write` to PNG and requires
# ZBar's zbarimg to decode every one to exactly the text that was written.
# Usage: test/writer/zbar-check.sh [path to ormix]   (default: build/release/cli/ormix)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
ormix="${1:-$here/../../build/release/cli/ormix}"

for tool in zbarimg python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "zbar-check: $tool is missing (run tools/install-deps.sh)" >&2; exit 2; }
done

exec python3 "$here/zbar_check.py" "$ormix"
