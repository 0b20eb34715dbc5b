#!/usr/bin/env bash
# Runs every benchmark of the release build, each suite as one table, then the game's own
# measuring runs: the built-in player plays levels headless and reports its frame times, and the
# window's first frame and peak memory are measured under --measure.
#
# Each suite runs pinned to one core when taskset is there (BENCH_CPU picks it; default the last
# one), so the figures move less with what else the machine does. The window figures need a
# display: without one they run under `xvfb-run -a` when it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release/bench
pin=()
if command -v taskset >/dev/null 2>&1; then
  cpu=${BENCH_CPU:-$(($(nproc) - 1))}
  if taskset -c "$cpu" true 2>/dev/null; then
    pin=(taskset -c "$cpu")
    echo "== pinned to core $cpu"
  fi
fi
display=()
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null 2>&1; then
  # -noreset: as a desktop's server, it runs on when a game quits; by default Xvfb resets when its
  # last client leaves, and the next game started waited for that reset.
  display=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
fi
for b in "$bin"/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $(basename "$b")"
  # The X server, when there is one of our own, stays off the pinned core.
  "${display[@]}" "${pin[@]}" "$b" --benchmark_counters_tabular=true
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The difficulty curve is a measurement of the levels, not of speed: it runs on several cores and
# only its ramp verdict and the levels that break it are printed (the table is in the script's own
# output, the picture in build/release).
echo "== difficulty curve, levels 1 to 130, 2000 deals a level"
scripts/difficulty-curve.sh build/release/difficulty-curve.svg | grep -E '^(ramp|plot)' || true
echo "== tessera --headless --autoplay 10 --measure"
"${pin[@]}" build/release/tessera --headless --autoplay 10 --measure --data-dir "$data/headless" 2>/dev/null |
  grep -E '^(autoplay|measure):'
# Five starts, each on a fresh data directory: one start's first frame moves with what else the
# machine does, so each start's line is printed, then the median and ranges, and the last start's
# memory breakdown.
echo "== tessera --measure (window, 30 frames, 5 starts)"
out="$data/window.txt"
for run in 1 2 3 4 5; do
  "${display[@]}" "${pin[@]}" build/release/tessera --measure --frames 30 --data-dir "$data/window-$run" \
    2>/dev/null | grep '^measure:' >>"$out" || true
done
if grep -q 'first frame' "$out"; then
  grep 'after process start' "$out"
  ms=$(sed -nE 's/.* ([0-9-]+) ms after process start.*/\1/p' "$out" | sort -n | tr '\n' ' ')
  mib=$(sed -nE 's/.*peak memory ([0-9.-]+) MiB.*/\1/p' "$out" | sort -n | tr '\n' ' ')
  read -r -a msList <<<"$ms"
  read -r -a mibList <<<"$mib"
  n=${#msList[@]}
  echo "measure: over $n starts, first frame p50 ${msList[$(((n - 1) / 2))]} ms (${msList[0]} to ${msList[$((n - 1))]})," \
    "peak memory ${mibList[0]} to ${mibList[$((n - 1))]} MiB"
  grep 'resident' "$out" | tail -n 1
else
  echo "measure: no display for the window"
fi
