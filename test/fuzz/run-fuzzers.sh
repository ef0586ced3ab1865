#!/usr/bin/env bash
# Runs every fuzzing target built in BUILD (default build/fuzz) for SECONDS seconds each (default 15), one after
# the other, starting from its seed corpus (built on first use from the image corpus beside the project,
# ../shared/corpus) and its kept findings (test/fuzz/regressions/<area>). New corpus entries go to
# BUILD/fuzz-corpus/<area>, findings to BUILD/fuzz-findings/<area>. Exits non-zero when a target has a finding.
# ORMIX_FUZZ_JOBS targets run side by side (default 1: one after the other), each on its own core for its
# SECONDS; set it to at most the number of idle cores, so that each target gets the run time it would get alone.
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
    # image_read first: its seeds are whole images, whose first pass takes longest, so that the others run beside it
    for i in "${!areas[@]}"; do
        [[ ${areas[$i]} == image_read ]] && areas=(image_read "${areas[@]:0:$i}" "${areas[@]:$((i + 1))}") && break
    done
fi

# fuzz AREA: runs one target, prints its summary (or the end of its log on a finding); non-zero on a finding.
fuzz() {
    local area=$1 status=0
    mkdir -p "$build/fuzz-corpus/$area" "$build/fuzz-findings/$area"
    local dirs=("$build/fuzz-corpus/$area") d
    for d in "$seeds/$area" "test/fuzz/regressions/$area"; do [[ -d $d ]] && dirs+=("$d"); done
    local dict=()
    [[ -f test/fuzz/$area.dict ]] && dict=(-dict="test/fuzz/$area.dict")
    local log=$build/fuzz-findings/$area.log
    "$bin/fuzz_$area" "${dirs[@]}" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -malloc_limit_mb=1100 -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$area/" >"$log" 2>&1 ||
        status=$?
    {
        echo "== $area: ${seconds} s"
        grep -E "^#[0-9]+ +(INITED|DONE)|^stat::(number_of_executed_units|average_exec_per_sec)" "$log" || true
    } >"$log.summary"
    if [[ $status -ne 0 ]]; then
        tail -n 60 "$log" >>"$log.summary"
        echo "fuzz_$area: finding in $build/fuzz-findings/$area (log $log)" >>"$log.summary"
    fi
    return "$status"
}

jobs=${ORMIX_FUZZ_JOBS:-1}
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "ORMIX_FUZZ_JOBS must be a positive number, not '$jobs'" >&2; exit 2; }
failed=0
running=()
# report AREA: waits for its target, prints its summary, stops the remaining ones after a finding
report() {
    local status=0
    wait "${pids[$1]}" || status=$?
    if [[ $status -ne 0 ]]; then
        cat "$build/fuzz-findings/$1.log.summary" >&2
        failed=1
    else
        cat "$build/fuzz-findings/$1.log.summary"
    fi
}
declare -A pids
for area in "${areas[@]}"; do
    if [[ ${#running[@]} -ge $jobs ]]; then
        report "${running[0]}"
        running=("${running[@]:1}")
        [[ $failed -eq 0 ]] || break
    fi
    fuzz "$area" &
    pids[$area]=$!
    running+=("$area")
done
for area in "${running[@]}"; do report "$area"; done
exit "$failed"
