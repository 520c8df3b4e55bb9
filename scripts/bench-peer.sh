#!/usr/bin/env bash
# The sim scene (bench/scenes/SimScene.h) on this engine and on the peer engine (Godot 3 with
# each of its two physics back ends, bench/peer/), interleaved on one pinned core: each round runs,
# for every size, `bladeway bench sim` and then the peer's back ends, so a drift of the machine's
# speed reaches all of them alike. Prints every line, then per size the median over the rounds of
# each one's per-frame microseconds, the peer's faster back end and how many times cheaper ours is.
#   scripts/bench-peer.sh [ROUNDS]    (default 5)
# Environment: SIZES (default "50 200 1000 5000 50000"), RUNS (runs per line, default 5), CORE
# (default 2), BLADEWAY (default build/app/bladeway), PEER_BULLET_MAX (largest size the peer's
# Bullet back end runs at, default 5000: its cost grows with the square of the enemies, about
# 2.5 ms a frame at 5,000, and it is never the faster one there).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
sizes=${SIZES:-50 200 1000 5000 50000}
runs=${RUNS:-5}
core=${CORE:-2}
exe=${BLADEWAY:-build/app/bladeway}
bullet_max=${PEER_BULLET_MAX:-5000}
[ -x "$exe" ] || { echo "bench-peer: $exe is not built (make build)" >&2; exit 2; }
command -v godot3-server >/dev/null || bash scripts/setup-peer.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for backend in Bullet GodotPhysics; do
  cp -r bench/peer "$work/$backend"
  sed -i "s/^\[physics\]\$/[physics]\n3d\/physics_engine=\"$backend\"/" "$work/$backend/project.godot"
done

ours() { taskset -c "$core" "$exe" bench sim --enemies "$1" --runs "$runs" | grep '^sim '; }
peer() {
  # The server build complains about the C locale on stderr; a run that prints no line shows it.
  LC_ALL=C.UTF-8 taskset -c "$core" godot3-server --path "$work/$1" --audio-driver Dummy --fixed-fps 60 \
    -s sim.gd --enemies "$2" --runs "$runs" --label "peer-$1" 2>"$work/err" | grep '^peer-' ||
    { cat "$work/err" >&2; return 1; }
}

echo "bench-peer: $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD), $(nproc) cores," \
  "core $core, $rounds rounds of $runs runs, load $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 1; round <= rounds; round++)); do
  for n in $sizes; do
    ours "$n"
    peer GodotPhysics "$n"
    if [ "$n" -le "$bullet_max" ]; then peer Bullet "$n"; fi
  done
done | tee "$work/lines"

awk '
  function field(k,   i, kv) { for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == k) return kv[2] } }
  function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    n = field("N"); who = $1; us[who, n] = us[who, n] " " field("per_frame_us"); hits[who, n] = field("hits")
    if (!(n in seen)) { seen[n] = 1; order[++count] = n }
  }
  END {
    printf "%-7s %10s %14s %18s %8s %8s  %s\n", "N", "ours_us", "peer_bullet_us", "peer_godot_us", "faster", "ratio", "hits ours/godot/bullet"
    for (i = 1; i <= count; i++) {
      n = order[i]; o = median(us["sim", n]); g = median(us["peer-GodotPhysics", n])
      b = us["peer-Bullet", n] == "" ? "" : median(us["peer-Bullet", n])
      best = (b != "" && b + 0 < g + 0) ? b : g
      printf "%-7s %10.2f %14s %18.2f %8.2f %7.1fx  %s/%s/%s\n", n, o, b == "" ? "-" : sprintf("%.2f", b), g, best, best / o,
        hits["sim", n], hits["peer-GodotPhysics", n], b == "" ? "-" : hits["peer-Bullet", n]
    }
  }' "$work/lines"
