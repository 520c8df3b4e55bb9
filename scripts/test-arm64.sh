#!/usr/bin/env bash
# make test-arm64: cross-compiles the game and its tests for arm64 and runs them under user-mode
# emulation (qemu-aarch64-static), the golden run included (tests/golden, compared byte for byte
# with the files recorded on x86-64). There is no GL context under emulation (no arm64 Mesa
# drivers are installed), so the tests that draw skip; the windowed tests under xvfb are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ARM64_BUILD:-build-arm64}
jobs=${JOBS:-$(nproc)}
bash scripts/setup-arm64.sh
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DBW_WERROR=ON -DBW_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs"
readelf -h "$build/app/bladeway" | grep -q 'AArch64' || { echo "test-arm64: $build/app/bladeway is not an arm64 program" >&2; exit 1; }
start=$(date +%s)
# Not CI: a GL context cannot open under emulation, and those tests skip here wherever they run.
# Left out as well: the audio death test (a threadsafe death test runs the test program again
# itself, which the host cannot start without the emulator), the two saving tests that start the
# program through their own pipe rather than the emulator, and the content-script check (it runs
# the host's python3, not an arm64 program).
env -u CI BLADEWAY_TEST_EMULATOR=qemu-aarch64-static \
  GTEST_FILTER='-ScreenshotCommandTest.WindowedRunUnderXvfbShowsAPortraitWindow:ContentReloadKeyTest.*:AudioSystemDeathTest.*:Writers/ContentScripts.*:SavingTest.LogLinesReachAPipeWhileTheProgramRuns:SavingTest.KilledMidRunTheRecordKeepsTheLastCommittedLevel' \
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
echo "test-arm64: the tests and the golden run passed under emulation after $(( $(date +%s) - start )) s"

# A finer comparison than the log: the bot plays the golden run's three levels again here, and its
# recorded finger (a position every frame, from the runner's and the enemies' positions) is compared
# with the one recorded on x86-64.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
qemu-aarch64-static "$build/app/bladeway" --headless --autoplay --levels 3 --seed 2024 --data-dir "$work/bot" \
  --record "$work/bot.input" >/dev/null
if cmp -s "$work/bot.input" tests/golden/three-levels.input; then
  echo "test-arm64: the bot's own run records the same finger as on x86-64, frame for frame"
else
  first=$(diff <(grep -v '^frame ' tests/golden/three-levels.input) <(grep -v '^frame ' "$work/bot.input") | grep -m1 '^[<>]' || true)
  echo "test-arm64: the bot's own run differs from x86-64's; first differing event: ${first:-the frame timings}"
fi
