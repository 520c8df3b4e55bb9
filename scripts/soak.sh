#!/usr/bin/env bash
# Memory soak: the bot plays LEVELS levels headless (default 1000) while the resident memory of
# the program is sampled after levels 10, 20, 50, 100, 200, ... and every 100th level. Prints one
# "level L rss KB" line per sample and the growth from level 10 to the last sample; fails (exit 1)
# when the resident memory grew by more than 5 %.
#   scripts/soak.sh [LEVELS]        BLADEWAY=path/to/bladeway to use another build
set -euo pipefail
levels=${1:-1000}
exe=${BLADEWAY:-build/app/bladeway}
[ -x "$exe" ] || { echo "soak: $exe is not built (make build)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/out"
"$exe" --headless --autoplay --levels "$levels" --seed 1 --data-dir "$work/data" >"$work/out" &
pid=$!

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
sampled() { case "$1" in 10|20|50|100|200|500) return 0 ;; esac; [ $(( $1 % 100 )) -eq 0 ] || [ "$1" -eq "$levels" ]; }

first=""
last=""
while IFS= read -r line; do
    case "$line" in
    "autoplay: level "*)
        level=${line#autoplay: level }
        level=${level%% *}
        if sampled "$level" && [ -e "/proc/$pid/status" ]; then
            kb=$(rss)
            echo "level $level rss $kb KB"
            [ "$level" -ge 10 ] && [ -z "$first" ] && first=$kb
            last=$kb
        fi
        ;;
    esac
done <"$work/out"
wait "$pid"

[ -n "$first" ] || { echo "soak: fewer than 10 levels played" >&2; exit 2; }
growth=$(awk -v a="$first" -v b="$last" 'BEGIN { printf "%.1f", (b - a) * 100 / a }')
echo "growth from level 10: $growth %"
awk -v g="$growth" 'BEGIN { exit !(g <= 5.0) }' || { echo "soak: resident memory grew by $growth % (more than 5 %)" >&2; exit 1; }
