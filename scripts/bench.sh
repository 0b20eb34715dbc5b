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
  display=(xvfb-run -a)
fi
for b in "$bin"/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $(basename "$b")"
  # The X server, when there is one of our own, stays off the pinned core.
  "${display[@]}" "${pin[@]}" "$b" --benchmark_counters_tabular=true
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
echo "== tessera --headless --autoplay 10 --measure"
"${pin[@]}" build/release/tessera --headless --autoplay 10 --measure --data-dir "$data/headless" 2>/dev/null |
  grep -E '^(autoplay|measure):'
echo "== tessera --measure (window, 30 frames)"
"${display[@]}" "${pin[@]}" build/release/tessera --measure --frames 30 --data-dir "$data/window" 2>/dev/null |
  grep '^measure:' || echo "measure: no display for the window"
