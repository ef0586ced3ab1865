#!/usr/bin/env bash
# The time limit of reading: every input of the image-reading target's corpus (or the files given), scaled up to
# 1920 x 1080, read once by the replay program of a release build; prints the slowest inputs and their times.
#   test/fuzz/time-full-hd.sh [BUILD (default build/release)] [INPUT...]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
shift || true
inputs=("$@")
if [[ ${#inputs[@]} -eq 0 ]]; then
    inputs=(test/fuzz/regressions/image_read/* build/fuzz/fuzz-corpus/image_read/* build/fuzz/fuzz-seeds/image_read/*)
fi
printf '%s\n' "${inputs[@]}" | xargs -n 50 env ORMIX_FUZZ_FULL_HD=1 "$build/test/fuzz/fuzz_image_read" |
    grep ' ms$' | sort -t, -k2 -g -r -o /dev/stdout | awk -F', ' '{print $NF, $1}' | sort -g -r | head -n 10
