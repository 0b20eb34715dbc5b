#!/usr/bin/env bash
# Runs every benchmark of the release build, each suite as one table, then the game's own
# measuring run: the built-in player plays levels headless and reports its frame times.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release/bench
for b in "$bin"/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
echo "== tessera --headless --autoplay 10"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
build/release/tessera --headless --autoplay 10 --data-dir "$data" 2>/dev/null | grep '^autoplay:'
