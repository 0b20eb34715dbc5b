#!/usr/bin/env bash
# Runs every benchmark of the release build and prints one table.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release/bench
for b in "$bin"/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
