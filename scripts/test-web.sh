#!/usr/bin/env bash
# make test-web: the web build's tests.
# 1. The unit test programs, built to WebAssembly, under node. A test that cannot run there is left
#    out by name (web/node-skips.txt, each with its reason); the run prints them and how many.
# 2. The golden run under node: the same log and saved record as tests/golden, byte for byte; and a
#    game run refused before it starts (an unknown scene): the desktop's usage error.
# 3. The page in Debian's Chromium at a phone's size (web/tests/browser-test.js).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${WEB_BUILD:-build-web}
cache=${BLADEWAY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bladeway-web}
jobs=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs
node=(node --no-experimental-fetch)
work=$(mktemp -d)
server=""
trap '[[ -n "$server" ]] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

NODE_PATH=/usr/share/nodejs cmake --build "$build" -j "$jobs" --target test_app test_engine test_game test_fuzz

# ---- 1. unit tests under node ----
filter="-"
declare -a skipped=()
while read -r pattern reason; do
  [[ -z "$pattern" || "$pattern" == \#* ]] && continue
  filter+="$pattern:"
  skipped+=("$pattern: $reason")
done <web/node-skips.txt
filter=${filter%:}
failed=0
pids=()
for program in app engine game fuzz; do
  # Not CI: a test that skips itself here (no GL context) is named in the skip list instead.
  (env -u CI BLADEWAY_TEST=1 GTEST_COLOR=no GTEST_FILTER="$filter" GTEST_OUTPUT="xml:$work/$program.xml" \
    "${node[@]}" "$build/tests/test_$program.js" --gtest_brief=1 >"$work/$program.log" 2>&1) &
  pids+=($!)
done
i=0
for program in app engine game fuzz; do
  if ! wait "${pids[$i]}"; then
    echo "test-web: test_$program failed under node:" >&2
    grep -E '^\[  FAILED  \]|Failure|rror' "$work/$program.log" | head -40 >&2 || tail -40 "$work/$program.log" >&2
    failed=1
  fi
  # gtest's closing summary is in the log: the program's output lasted the whole run (a test that
  # captures stdout and puts it back must not take it away from the tests after it).
  if ! grep -q '^\[==========\] .* ran\.' "$work/$program.log"; then
    echo "test-web: test_$program's output stopped before gtest's summary; its log ends with:" >&2
    tail -5 "$work/$program.log" >&2
    failed=1
  fi
  i=$((i + 1))
done
[[ $failed -eq 0 ]] || exit 1
counts=$(cat "$work"/*.xml | grep -o '<testsuites tests="[0-9]*"' | grep -o '[0-9][0-9]*' | awk '{ s += $1 } END { print s }')
self_skipped=$(cat "$work"/*.xml | grep -c 'result="skipped"' || true)
echo "test-web: the unit tests passed under node: $counts tests run, ${#skipped[@]} names left out (and $self_skipped that skipped themselves):"
printf 'test-web:   %s\n' "${skipped[@]}"
if [[ "$self_skipped" -gt 0 ]]; then
  grep -h '<testcase .*result="skipped"' "$work"/*.xml |
    sed -E 's/.*<testcase name="([^"]*)".*classname="([^"]*)".*/test-web:   \2.\1 (skipped itself)/'
fi

# ---- 2. the golden run under node ----
"${node[@]}" "$build/app/bladeway.js" --headless --input tests/golden/three-levels.input --data-dir "$work/golden" \
  >"$work/golden.log" 2>"$work/golden.err" || { cat "$work/golden.err" >&2; exit 1; }
"${node[@]}" "$build/app/bladeway.js" prefs dump --data-dir "$work/golden" >"$work/golden.save"
if ! cmp -s "$work/golden.log" tests/golden/three-levels.log || [[ -s "$work/golden.err" ]]; then
  echo "test-web: the golden run's log under node differs from tests/golden/three-levels.log:" >&2
  diff tests/golden/three-levels.log "$work/golden.log" | head -10 >&2
  cat "$work/golden.err" >&2
  exit 1
fi
if ! cmp -s "$work/golden.save" tests/golden/three-levels.save; then
  echo "test-web: the golden run's save under node differs from tests/golden/three-levels.save:" >&2
  diff tests/golden/three-levels.save "$work/golden.save" | head -10 >&2
  exit 1
fi
echo "test-web: the golden run under node gives the desktop's log and save, byte for byte"

# ---- a game run refused before it starts: the desktop's usage error, and nothing made ----
refused=(--headless --scene Nope --data-dir "$work/refused")
node_code=0 desktop_code=0
"${node[@]}" "$build/app/bladeway.js" "${refused[@]}" >/dev/null 2>"$work/refused.node" || node_code=$?
"${BUILD:-build}/app/bladeway" "${refused[@]}" >/dev/null 2>"$work/refused.desktop" || desktop_code=$?
if [[ $node_code -ne $desktop_code ]] || ! cmp -s "$work/refused.node" "$work/refused.desktop" || [[ -e "$work/refused" ]]; then
  echo "test-web: an unknown --scene under node (exit $node_code) is not refused as on the desktop (exit $desktop_code):" >&2
  diff "$work/refused.desktop" "$work/refused.node" | head -6 >&2
  exit 1
fi
echo "test-web: an unknown --scene under node is the desktop's usage error (exit $node_code)"

# ---- the download, gzipped as a server's compression sends it: under 4 MB ----
total=0
for f in bladeway.wasm bladeway.js bladeway.data index.html; do
  total=$((total + $(gzip -9 -c "$build/site/$f" | wc -c)))
done
echo "test-web: the page's download is $((total / 1024)) KiB gzipped"
if [[ $total -ge $((4 * 1000 * 1000)) ]]; then
  echo "test-web: the page's download is over 4 MB gzipped" >&2
  exit 1
fi

# ---- 3. the page in Chromium ----
NODE_PATH="$cache/node/node_modules" BLADEWAY_SITE="$build/site" BLADEWAY_DESKTOP="${BUILD:-build}/app/bladeway" \
  BLADEWAY_ARTEFACTS="${BLADEWAY_ARTEFACTS:-$build/artefacts}" node web/tests/browser-test.js
