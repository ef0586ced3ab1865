#!/usr/bin/env bash
# Encoding speed of Ormix's QR Code encoder next to libqrencode on the same 1,000 texts.
# Builds bench/QREncoderBench.cpp once more with the libqrencode benchmark enabled, against the release library
# (build/release, configured and built here when missing); needs libqrencode-dev
# (tools/install-deps.sh --bench).
# Usage: bench/compare-libqrencode.sh [extra Google Benchmark arguments]
set -euo pipefail
cd "$(dirname "$0")/.."

dpkg -s libqrencode-dev >/dev/null 2>&1 || { echo "libqrencode-dev is missing: run tools/install-deps.sh --bench" >&2; exit 2; }
[ -f build/release/build.ninja ] || cmake --preset release >/dev/null
cmake --build build/release --target Ormix >/dev/null

out=build/release/QREncoderVsLibqrencode
${CXX:-c++} -std=c++20 -O2 -DNDEBUG -DORMIX_WITH_LIBQRENCODE -Isrc bench/QREncoderBench.cpp -o "$out" \
    -Lbuild/release/src -Wl,-rpath,"$PWD/build/release/src" -lormix -lqrencode -lbenchmark -lbenchmark_main -lpthread

"$out" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@" | tee "$out.txt"
awk '/BM_OrmixEncode_median/ {o = $2} /BM_LibqrencodeEncode_median/ {l = $2}
     END { if (o && l) printf "Ormix / libqrencode time ratio (median): %.2f\n", o / l }' "$out.txt"
