#!/bin/sh
# Regenerates the ECI character-set tables into a scratch directory and compares them with the committed ones.
# Exit status 0 when they are identical. Needs python3 and the glibc charmaps (Debian package `locales`).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 "$root/tools/gen_eci_tables.py" --out "$scratch"
status=0
for f in "$scratch"/zueci_*.h; do
    if ! cmp -s "$f" "$root/src/eci/$(basename "$f")"; then
        echo "differs: src/eci/$(basename "$f")"
        status=1
    fi
done
[ $status -eq 0 ] && echo "ECI tables are up to date"
exit $status
