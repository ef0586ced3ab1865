#!/usr/bin/env bash
# Regenerates every committed table from its source (the standard tables in ../shared/tables, the glibc charmaps)
# and fails when the result differs from what is committed. Needs python3, clang-format and the glibc charmaps
# (Debian package locales).
# Usage: tools/check-generated.sh [TABLES_DIR]   (default: ../shared/tables beside the project)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tables="${1:-$root/../shared/tables}"
cd "$root"

generated=(src/oned/ODCode128Patterns.cpp src/oned/ODCode39And93Tables.h src/qrcode/QRECBlockTables.h
    src/maxicode/MCBitNumbers.h src/pdf417/PDFCodewordPatterns.cpp src/oned/ODDataBarLimitedCheckChars.h)
if ! git diff --quiet -- "${generated[@]}"; then
    echo "check-generated: uncommitted changes in the generated files; commit or stash them first" >&2
    exit 2
fi
python3 tools/gen_linear_tables.py "$tables"
python3 tools/gen_qr_ec_tables.py "$tables" > src/qrcode/QRECBlockTables.h
python3 tools/gen_maxicode_table.py "$tables" > src/maxicode/MCBitNumbers.h
python3 tools/gen_pdf417_tables.py "$tables" > src/pdf417/PDFCodewordPatterns.cpp
python3 tools/gen_databar_tables.py "$tables" > src/oned/ODDataBarLimitedCheckChars.h
# the committed C++ tables are the generators' output in the project's format
clang-format -i "${generated[@]}"
status=0
if ! git diff --exit-code --stat -- "${generated[@]}"; then
    echo "check-generated: the committed tables differ from their generators' output" >&2
    git checkout -- "${generated[@]}"
    status=1
fi
sh tools/check_eci_tables.sh || status=1
[ $status -eq 0 ] && echo "check-generated: every generated table is up to date"
exit $status
