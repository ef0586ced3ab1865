#!/bin/sh
# Compares Ormix's Data Matrix reader with libdmtx's dmtxread on the Data Matrix images of the synthetic corpus
# (clean and hard) and of the real photos of marked pins: symbols read with the exact expected text, false results,
# ms per image, all measured in one run. Needs dmtx-utils (tools/install-deps.sh --bench).
#
# Usage: bench/DMCompare.sh [BUILD_DIR] [SHARED_DIR] [DMTX_TIMEOUT_MS] [JOBS]
#   BUILD_DIR        a build with the ormix tool (default build/release)
#   SHARED_DIR       folder holding corpus/ and corpus-real/ (default ../shared)
#   DMTX_TIMEOUT_MS  dmtxread's time limit per image, -m (default 3000)
#   JOBS             dmtxread processes at a time (default 4)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
shared=${2:-$here/../../shared}
timeout=${3:-3000}
jobs=${4:-4}

if ! command -v dmtxread >/dev/null 2>&1; then
    echo "dmtxread is missing: run tools/install-deps.sh --bench" >&2
    exit 2
fi

for level in clean hard; do
    /usr/bin/python3 "$here/DMCompare.py" --ormix "$build/cli/ormix" --corpus "$shared/corpus" --level $level \
        --dmtx-timeout "$timeout" -j "$jobs"
done
/usr/bin/python3 "$here/DMCompare.py" --ormix "$build/cli/ormix" --real "$shared/corpus-real/dls-puck-datamatrix" \
    --dmtx-timeout "$timeout" -j "$jobs"
