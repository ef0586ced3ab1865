#!/usr/bin/env bash
# Builds the wasm preset (the library and the glue only), packs the npm package offline and runs the node and
# headless Chromium tests. The native CLI that the node tests compare with is the release build's; it is built
# here (library and CLI only) when missing. Prints the gzipped sizes of the two modules.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset wasm >/dev/null
cmake --build --preset wasm
if [ ! -x build/release/cli/ormix ]; then
    cmake --preset release >/dev/null
    cmake --build build/release -j4 --target ormix
fi

for variant in ormix-wasm ormix-read-wasm; do
    wasm=$(gzip -9c build/wasm/package/$variant.wasm | wc -c)
    js=$(gzip -9c build/wasm/package/$variant.mjs | wc -c)
    echo "$variant: .wasm $wasm bytes gzipped, .mjs $js bytes gzipped"
done
(cd build/wasm/package && npm pack --offline --silent --pack-destination .. >/dev/null)
ls -l build/wasm/ormix-wasm-*.tgz

node --test test/wasm/
