#!/usr/bin/env bash
# Checks that the project's C++ sources are formatted as .clang-format says (the generated ECI tables aside).
# Usage: tools/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^src/eci/zueci_')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
else
    clang-format --dry-run -Werror "${files[@]}"
    echo "check-format: ${#files[@]} files formatted"
fi
