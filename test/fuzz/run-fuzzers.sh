#!/usr/bin/env bash
# Runs every fuzzing target built in BUILD (default build/fuzz) for SECONDS seconds each (default 15), one after
# the other, starting from its seed corpus (built on first use from the image corpus beside the project,
# ../shared/corpus) and its kept findings (test/fuzz/regressions/<area>). New corpus entries go to
# BUILD/fuzz-corpus/<area>, findings to BUILD/fuzz-findings/<area>. Exits non-zero on the first finding.
#   test/fuzz/run-fuzzers.sh [BUILD [SECONDS [AREA...]]]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/fuzz}
seconds=${2:-15}
shift $(( $# > 2 ? 2 : $# ))
bin=$build/test/fuzz
corpus=${ORMIX_CORPUS:-../shared/corpus}

seeds=$build/fuzz-seeds
if [[ ! -d $seeds && -d $corpus/clean ]]; then
    "$bin/fuzz_seeds" "$corpus/clean" "$seeds"
fi

areas=("$@")
if [[ ${#areas[@]} -eq 0 ]]; then
    for f in "$bin"/fuzz_*; do
        name=$(basename "$f")
        [[ $name == fuzz_seeds ]] || areas+=("${name#fuzz_}")
    done
fi

for area in "${areas[@]}"; do
    mkdir -p "$build/fuzz-corpus/$area" "$build/fuzz-findings/$area"
    dirs=("$build/fuzz-corpus/$area")
    for d in "$seeds/$area" "test/fuzz/regressions/$area"; do [[ -d $d ]] && dirs+=("$d"); done
    dict=()
    [[ -f test/fuzz/$area.dict ]] && dict=(-dict="test/fuzz/$area.dict")
    echo "== $area: ${seconds} s"
    log=$build/fuzz-findings/$area.log
    status=0
    "$bin/fuzz_$area" "${dirs[@]}" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -malloc_limit_mb=1100 -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$area/" >"$log" 2>&1 ||
        status=$?
    grep -E "^#[0-9]+ +(INITED|DONE)|^stat::(number_of_executed_units|average_exec_per_sec)" "$log" || true
    if [[ $status -ne 0 ]]; then
        tail -n 60 "$log" >&2
        echo "fuzz_$area: finding in $build/fuzz-findings/$area (log $log)" >&2
        exit 1
    fi
done
