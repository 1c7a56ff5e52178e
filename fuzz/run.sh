#!/usr/bin/env bash
# Runs the fuzzers of a fuzz build for a bounded time each, on seed corpora generated fresh.
#   fuzz/run.sh BUILD_DIR SECONDS [NAME ...]
# The names: the session fuzzers tm4, tm3 and sidestory, which get SECONDS each; the parser fuzzers
# tm4_format, tm3_format, sidestory_format, journal, names, settings, settings_file, script, backups
# and cp949, which get a third of SECONDS each (at least 5; NAVLORE_FUZZ_PARSER_SECONDS sets it).
# All of them in turn when none is given.
# Inputs that found something new are kept in NAVLORE_FUZZ_CORPUS/<name> (BUILD_DIR/fuzz-corpus
# unless set) and reused by the next run, merged down after a run that leaves more than
# NAVLORE_FUZZ_MERGE_ABOVE (1000) inputs; a crash or a broken check leaves its input in
# BUILD_DIR/fuzz-artifacts/ and fails the run. Each line printed gives the executions per second.
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 BUILD_DIR SECONDS [NAME ...]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
shift 2
names=("$@")
session_fuzzers=(tm4 tm3 sidestory)
parser_fuzzers=(tm4_format tm3_format sidestory_format journal names settings settings_file script backups
    cp949)
[ ${#names[@]} -eq 0 ] && names=("${session_fuzzers[@]}" "${parser_fuzzers[@]}")
parser_seconds=${NAVLORE_FUZZ_PARSER_SECONDS:-$((seconds / 3 > 5 ? seconds / 3 : 5))}

# A smaller quarantine and shorter allocation stacks than AddressSanitizer's defaults: the sessions
# allocate and free many save-sized buffers, and the default 256 MB quarantine has the system hand
# out fresh pages for each. A finding replayed by hand gets the full defaults.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:quarantine_size_mb=16:malloc_context_size=8}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

rm -rf "$build/fuzz-seeds"
"$build/fuzz/navlore_fuzz_seeds" "$build/fuzz-seeds" 8
mkdir -p "$build/fuzz-artifacts"

# A kept corpus grows by every run, and each run first goes through all of it: past this many
# inputs it is merged down to the ones that each still add coverage (libFuzzer's -merge=1). Only
# after a run that passed: the run has then gone through every input once, and a merge would
# silently leave out an input that crashes.
merge_above=${NAVLORE_FUZZ_MERGE_ABOVE:-1000}

# Merges corpus folder $2 of fuzzer $1 down in place; says how far.
merge_corpus() {
    local name=$1 corpus=$2 merged="$2.merged" before
    before=$(find "$corpus" -type f | wc -l)
    rm -rf "$merged"
    mkdir -p "$merged"
    if "$build/fuzz/${name}_fuzzer" -merge=1 -timeout=20 -rss_limit_mb=4096 \
        -artifact_prefix="$build/fuzz-artifacts/$name-merge-" "$merged" "$corpus" \
        >"$build/fuzz-artifacts/$name-merge.log" 2>&1; then
        rm -rf "$corpus"
        mv "$merged" "$corpus"
        echo "fuzz $name: corpus of $before inputs merged to $(find "$corpus" -type f | wc -l)"
    else
        # The corpus stays as it was; the next run merges again.
        rm -rf "$merged"
        echo "fuzz $name: the corpus could not be merged, log $build/fuzz-artifacts/$name-merge.log"
    fi
}

status=0
for name in "${names[@]}"; do
    corpus="${NAVLORE_FUZZ_CORPUS:-$build/fuzz-corpus}/$name"
    log="$build/fuzz-artifacts/$name.log"
    mkdir -p "$corpus"
    # A parser fuzzer runs one reader on inputs of a few kilobytes: any allocation above 64 MB or a
    # run of more than five seconds is a fault of the reader.
    limits=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096)
    for parser in "${parser_fuzzers[@]}"; do
        if [ "$name" = "$parser" ]; then
            limits=(-max_total_time="$parser_seconds" -timeout=5 -rss_limit_mb=2048 -malloc_limit_mb=64)
        fi
    done
    if "$build/fuzz/${name}_fuzzer" "${limits[@]}" \
        -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name-" \
        "$corpus" "$build/fuzz-seeds/$name" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
        added=$(sed -n 's/^stat::new_units_added: *//p' "$log")
        kept=$(find "$corpus" -type f | wc -l)
        time=${limits[0]#-max_total_time=}
        echo "fuzz $name: ${runs:-?} executions in ${time}s (${rate:-?}/s), ${added:-?} new inputs," \
            "corpus $kept files: passed"
        [ "$kept" -gt "$merge_above" ] && merge_corpus "$name" "$corpus"
    else
        echo "fuzz $name: FAILED, log $log" >&2
        tail -n 60 "$log" >&2
        status=1
    fi
done
exit $status
