#!/usr/bin/env bash
# Independent checks of the PDF417 writer and reader: seeded texts written with `ormix write --format PDF417`
# at every error-correction level, and the same kind of texts written by zint (PDF417 and compact PDF417), must
# all be read back by `ormix read` to exactly the bytes that were written.
# Usage: test/writer/pdf417-check.sh [--ormix-only] [path to ormix]   (default: build/release/cli/ormix)
#   --ormix-only  only the symbols ormix writes
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

missing=()
command -v zint >/dev/null 2>&1 || missing+=(zint)
command -v python3 >/dev/null 2>&1 || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
    echo "pdf417-check: missing ${missing[*]} (tools/install-deps.sh installs them)" >&2
    exit 2
fi

exec python3 "$here/pdf417_check.py" "$@"
