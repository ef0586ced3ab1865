#!/usr/bin/env bash
# Independent check of the QR Code writer: writes 240 varied symbols with `ormix write` to PNG and requires
# ZBar's zbarimg to decode every one to exactly the text that was written.
# Usage: test/writer/zbar-check.sh [path to ormix]   (default: build/release/cli/ormix)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
ormix="${1:-$here/../../build/release/cli/ormix}"

missing=()
command -v zbarimg >/dev/null 2>&1 || missing+=(zbar-tools)
command -v python3 >/dev/null 2>&1 || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq "${missing[@]}"
fi

exec python3 "$here/zbar_check.py" "$ormix"
