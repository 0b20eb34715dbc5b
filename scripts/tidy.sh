#!/usr/bin/env bash
# clang-tidy over every translation unit of ours (src, tests, tools, bench), configured by
# .clang-tidy; any finding fails. It reads the clang build's compile commands, so that build is
# configured first. Pass file paths to check only those.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/clang
[[ -f $build/compile_commands.json ]] || cmake --preset clang >/dev/null
jobs=${JOBS:-$(nproc)}
if [[ $# -gt 0 ]]; then
  files=("$@")
else
  files=("$(pwd)/(src|tests|tools|bench)/")
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if run-clang-tidy -p "$build" -j "$jobs" -quiet "${files[@]}" >"$log" 2>&1 && ! grep -q 'error:' "$log"; then
  echo "tidy: no finding"
else
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error):' | sort -u | head -100
  echo "tidy: findings above (.clang-tidy says which checks we keep)"
  exit 1
fi
