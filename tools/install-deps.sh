#!/usr/bin/env bash
# Installs the build and test dependencies from Debian's packages when they are missing.
set -euo pipefail

need=()
have() { dpkg -s "$1" >/dev/null 2>&1; }
for pkg in cmake ninja-build g++ libgtest-dev libbenchmark-dev libpng-dev libjpeg62-turbo-dev pkg-config zint; do
    have "$pkg" || need+=("$pkg")
done
for pkg in "$@"; do
    have "$pkg" || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${need[@]}"
fi
