#!/usr/bin/env bash
# Runs the loader fuzzer (built under the sanitizers) for a number of seconds, one worker a core
# (FUZZ_JOBS, default the core count), each on seeds of its own: worker w of N starts at
# FIRST_SEED + w and steps by N, so two runs with the same arguments try the same inputs. A run
# that crashes, hangs, trips a sanitizer or gets an error that does not name the file leaves its
# input in the worker's WORK/current/; that file is kept as a regression case in
# tests/fuzz/corpus/<hash>/ (which tests/fuzz replays), and the worker goes on with its next seed.
# Exits 1 when anything was found.
#   scripts/fuzz.sh FUZZ_LOADERS SECONDS [FIRST_SEED]
set -uo pipefail
fuzzer="$1"
budget="$2"
first_seed="${3:-1}"
jobs="${FUZZ_JOBS:-$(nproc)}"
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
end=$(( $(date +%s) + budget ))

# One worker: fuzzes until the budget is spent; writes how many inputs it kept to its folder's
# found.txt, or exits 2 when the fuzzer failed outside a run.
worker() {
    local dir="$work/$1" seed=$(( first_seed + $1 )) found=0 left rc file hash case_dir
    mkdir -p "$dir"
    while :; do
        left=$(( end - $(date +%s) ))
        [ "$left" -gt 0 ] || break
        "$fuzzer" --seconds "$left" --seed "$seed" --work "$dir" 2>"$dir/stderr"
        rc=$?
        if [ "$rc" -eq 0 ]; then break; fi
        file="$(ls "$dir/current" 2>/dev/null | head -n 1)"
        if [ -z "$file" ]; then
            echo "fuzz: the fuzzer failed (exit $rc) outside a run:" >&2
            tail -n 20 "$dir/stderr" >&2
            return 2
        fi
        hash="$(sha1sum "$dir/current/$file" | cut -c1-12)"
        case_dir="tests/fuzz/corpus/$hash"
        mkdir -p "$case_dir"
        cp "$dir/current/$file" "$case_dir/$file"
        echo "fuzz: $(tr -d '\n' < "$dir/current.txt"): exit $rc on $file, kept as $case_dir/$file" >&2
        grep -m 5 -E "ERROR|runtime error|SUMMARY" "$dir/stderr" >&2 || tail -n 5 "$dir/stderr" >&2
        found=$(( found + 1 ))
        seed=$(( seed + jobs ))
    done
    echo "$found" > "$dir/found.txt"
}

pids=()
for (( w = 0; w < jobs; w++ )); do
    worker "$w" &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
[ "$failed" -eq 0 ] || exit 2
found=$(cat "$work"/*/found.txt | awk '{ n += $1 } END { print n + 0 }')
if [ "$found" -gt 0 ]; then
    echo "fuzz: $found failing input(s) kept under tests/fuzz/corpus/" >&2
    exit 1
fi
