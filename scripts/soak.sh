#!/usr/bin/env bash
# Memory soak: the bot plays LEVELS levels headless (default 1000) while the resident memory of
# the program is sampled after levels 10, 20, 50, 100, 200, ... and every 100th level. Prints one
# "level L rss KB cpu_us X" line per sample (X: the main thread's CPU time per frame over the
# levels since the sample before, from --level-stats; the first sample leaves out level 1 and its
# start), the growth from level 10 to the last sample and the growth per level from level 50 on,
# and the CPU per frame over levels 11-100 against the last hundred levels; fails (exit 1) when the
# resident memory grew by more than 5 %, or by more than 2 KB a level from level 50 on (what a few
# objects left behind by every level cost: a short soak of 200 levels, as CI runs, shows such a
# leak long before it reaches 5 %). The CPU figure is printed, not judged: on a shared machine the
# load of others moves it by more than 5 %.
#   scripts/soak.sh [LEVELS]        BLADEWAY=path/to/bladeway to use another build
set -euo pipefail
levels=${1:-1000}
exe=${BLADEWAY:-build/app/bladeway}
[ -x "$exe" ] || { echo "soak: $exe is not built (make build)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/out"
"$exe" --headless --autoplay --levels "$levels" --seed 1 --data-dir "$work/data" --level-stats >"$work/out" &
pid=$!

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
sampled() { case "$1" in 10|20|50|100|200|500) return 0 ;; esac; [ $(( $1 % 100 )) -eq 0 ] || [ "$1" -eq "$levels" ]; }

first=""
last=""
from50=""
lastLevel=""
# Frames and CPU microseconds since the last sample, and over the CPU windows.
winFrames=0
winCpu=0
early=""
lateFrames=0
lateCpu=0
lateFrom=$(( levels > 100 ? levels - 99 : 101 ))
while IFS= read -r line; do
    case "$line" in
    "level-stats level="*)
        set -- $line
        l=${2#level=}
        f=${3#frames=}
        c=${4#cpu_us=}
        if [ "$l" -gt 1 ]; then
            winFrames=$(( winFrames + f ))
            winCpu=$(awk -v a="$winCpu" -v f="$f" -v c="$c" 'BEGIN { printf "%.2f", a + f * c }')
        fi
        if [ "$l" -ge 11 ] && [ "$l" -le 100 ]; then earlyFrames=$(( ${earlyFrames:-0} + f )); earlyCpu=$(awk -v a="${earlyCpu:-0}" -v f="$f" -v c="$c" 'BEGIN { printf "%.2f", a + f * c }'); fi
        if [ "$l" -ge "$lateFrom" ]; then lateFrames=$(( lateFrames + f )); lateCpu=$(awk -v a="$lateCpu" -v f="$f" -v c="$c" 'BEGIN { printf "%.2f", a + f * c }'); fi
        if sampled "$l" && [ -n "${kb:-}" ]; then
            cpu=$(awk -v a="$winCpu" -v f="$winFrames" 'BEGIN { printf "%.2f", (f > 0 ? a / f : 0) }')
            echo "level $l rss $kb KB cpu_us $cpu"
            winFrames=0
            winCpu=0
            kb=""
        fi
        ;;
    "autoplay: level "*)
        level=${line#autoplay: level }
        level=${level%% *}
        if sampled "$level" && [ -e "/proc/$pid/status" ]; then
            kb=$(rss)
            [ "$level" -ge 10 ] && [ -z "$first" ] && first=$kb
            [ "$level" -ge 50 ] && [ -z "$from50" ] && from50=$kb && level50=$level
            last=$kb
            lastLevel=$level
        fi
        ;;
    esac
done <"$work/out"
wait "$pid"

[ -n "$first" ] || { echo "soak: fewer than 10 levels played" >&2; exit 2; }
growth=$(awk -v a="$first" -v b="$last" 'BEGIN { printf "%.1f", (b - a) * 100 / a }')
echo "growth from level 10: $growth %"
awk -v g="$growth" 'BEGIN { exit !(g <= 5.0) }' || { echo "soak: resident memory grew by $growth % (more than 5 %)" >&2; exit 1; }
if [ -n "${earlyFrames:-}" ] && [ "$lateFrames" -gt 0 ]; then
    awk -v ea="$earlyCpu" -v ef="$earlyFrames" -v la="$lateCpu" -v lf="$lateFrames" -v from="$lateFrom" -v to="$lastLevel" \
        'BEGIN { e = ea / ef; l = la / lf; printf "cpu per frame: levels 11-100 %.2f us, levels %d-%d %.2f us (%+.1f %%)\n", e, from, to, l, (l - e) * 100 / e }'
fi
if [ -n "$from50" ] && [ "$lastLevel" -gt "$level50" ]; then
    perLevel=$(awk -v a="$from50" -v b="$last" -v n=$(( lastLevel - level50 )) 'BEGIN { printf "%.2f", (b - a) / n }')
    echo "growth from level $level50: $perLevel KB a level"
    awk -v g="$perLevel" 'BEGIN { exit !(g <= 2.0) }' ||
        { echo "soak: resident memory grew by $perLevel KB a level from level $level50 (more than 2 KB)" >&2; exit 1; }
fi
