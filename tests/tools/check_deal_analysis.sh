#!/usr/bin/env bash
# deal_analysis --json on a winnable board and on a tower that shows seven faces before any pair:
# each line names its board, its verdict and the search's effort; the summary counts both.
set -euo pipefail
tool=$1
boards=$2
out=$("$tool" --board "$boards/winnable.txt" "$boards/seven-at-once.txt" --json)
echo "$out"
expect() {
  if ! grep -Eq "$1" <<<"$out"; then
    echo "missing: $1"
    exit 1
  fi
}
expect '^\{"board": "[^"]*/winnable.txt", "tiles": 8, "winnable": true, "nodes": [0-9]+, "ms": [0-9.]+'
expect '^\{"board": "[^"]*/seven-at-once.txt", "tiles": 21, "winnable": false, "nodes": [0-9]+, "ms": [0-9.]+'
expect '^\{"summary": true, "boards": 2, "winnable": 1, "unwinnable": 1, "unknown": 0, .*"p50_ms": [0-9.]+, "p99_ms": [0-9.]+'
[[ $(wc -l <<<"$out") -eq 3 ]] || { echo "expected three lines"; exit 1; }
