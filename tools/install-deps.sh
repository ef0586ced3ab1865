#!/usr/bin/env bash
# Installs every build and test dependency from Debian's packages when it is missing: the one place that
# knows them, so that no test script installs anything itself. Uses sudo when not run as root.
# Usage: tools/install-deps.sh [--bench] [EXTRA_PACKAGE...]
#   --bench  also the peers that only the comparison scripts in bench/ use
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config libpng-dev libjpeg62-turbo-dev
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev python3
    python3-dev python3-venv python3-pybind11 pybind11-dev python3-numpy python3-pytest python3-pil # Python module
    # checks: formatting, the ECI tables' source charmaps, the clang build
    clang clang-format locales
    # the compiler cache that lets .ci/run build the library once for the release build and `pip install .`
    ccache
    # independent readers and writers used as oracles
    zbar-tools dmtx-utils zint
    emscripten nodejs chromium $(command -v npm >/dev/null || echo npm) # the WebAssembly build and its tests
)

# peers of the comparison scripts in bench/
bench_packages=(libqrencode-dev python3-opencv dmtx-utils imagemagick)

if [ "${1:-}" = "--bench" ]; then
    shift
    packages+=("${bench_packages[@]}")
fi

need=()
have() { dpkg -s "$1" >/dev/null 2>&1; }
for pkg in "${packages[@]}" "$@"; do
    have "$pkg" || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq "${need[@]}"
fi
