#!/usr/bin/env bash
# Regenerates the golden run in tests/golden/: the bot plays three levels with a fixed seed and its
# presses are recorded (three-levels.input); the recording is replayed without the bot, and that
# replay's log (three-levels.log) and saved preferences (three-levels.save) become the expected
# result that the "golden" test compares byte for byte.
#
# Run it after an intended change of the game's behaviour, and commit the golden files with the
# change, saying in the message why they changed:  scripts/update-golden.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
make build BUILD="$build" JOBS="${JOBS:-6}" >/dev/null
exe="$build/app/bladeway"
golden=tests/golden
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$exe" --headless --autoplay --levels 3 --seed 2024 --data-dir "$work/bot" --record "$work/three-levels.input" \
  >"$work/bot.log"
"$exe" --headless --input "$work/three-levels.input" --data-dir "$work/replay" >"$work/three-levels.log"
if ! cmp -s "$work/bot.log" "$work/three-levels.log"; then
  echo "update-golden: the replay's log differs from the bot's run; not updating" >&2
  diff "$work/bot.log" "$work/three-levels.log" | head -20 >&2
  exit 1
fi
"$exe" prefs dump --data-dir "$work/replay" >"$work/three-levels.save"
for f in three-levels.input three-levels.log three-levels.save; do cp "$work/$f" "$golden/$f"; done
echo "update-golden: wrote $golden/three-levels.{input,log,save} ($(grep -c '^autoplay:' "$golden/three-levels.log") levels)"
