#!/usr/bin/env bash
# Runs the loader fuzzer (built under the sanitizers) for a number of seconds. A run that crashes,
# hangs, trips a sanitizer or gets an error that does not name the file leaves its input in
# WORK/current/; that file is kept as a regression case in tests/fuzz/corpus/<hash>/ (which
# tests/fuzz replays), and fuzzing goes on with the next seed. Exits 1 when anything was found.
#   scripts/fuzz.sh FUZZ_LOADERS SECONDS [FIRST_SEED]
set -uo pipefail
fuzzer="$1"
budget="$2"
seed="${3:-1}"
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
end=$(( $(date +%s) + budget ))
found=0
while :; do
    left=$(( end - $(date +%s) ))
    [ "$left" -gt 0 ] || break
    "$fuzzer" --seconds "$left" --seed "$seed" --work "$work" 2>"$work/stderr"
    rc=$?
    if [ "$rc" -eq 0 ]; then break; fi
    file="$(ls "$work/current" 2>/dev/null | head -n 1)"
    if [ -z "$file" ]; then
        echo "fuzz: the fuzzer failed (exit $rc) outside a run:" >&2
        tail -n 20 "$work/stderr" >&2
        exit 2
    fi
    hash="$(sha1sum "$work/current/$file" | cut -c1-12)"
    case_dir="tests/fuzz/corpus/$hash"
    mkdir -p "$case_dir"
    cp "$work/current/$file" "$case_dir/$file"
    echo "fuzz: $(cat "$work/current.txt" | tr -d '\n'): exit $rc on $file, kept as $case_dir/$file" >&2
    grep -m 5 -E "ERROR|runtime error|SUMMARY" "$work/stderr" >&2 || tail -n 5 "$work/stderr" >&2
    found=$(( found + 1 ))
    seed=$(( seed + 1 ))
done
if [ "$found" -gt 0 ]; then
    echo "fuzz: $found failing input(s) kept under tests/fuzz/corpus/" >&2
    exit 1
fi
