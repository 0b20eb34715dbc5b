#!/usr/bin/env bash
# Fails, naming each file, when a tracked C++ source differs from what .clang-format makes of it.
# `make format` rewrites them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! out=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
  echo "$out" | grep -oE '^[^:]+\.(cpp|h)' | sort -u | sed 's/^/format: not formatted: /'
  echo "format: run 'make format' and commit the result"
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format wants them"
