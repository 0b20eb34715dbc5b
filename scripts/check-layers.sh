#!/usr/bin/env bash
# Fails when a source folder includes a folder above it. The stack, top to bottom:
#   app → scenes → flow → screens, board_view, rewards, device (siblings: none includes another
#   of them, except that rewards and device use screens) → screen_stack
#   → model, persistence, audio, ads, analytics, formulas → platform → core
# A folder may include itself and what its line below names; CMake's targets say the same for
# linking, this check catches the headers that link nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

base="core platform"
services="$base model persistence audio ads analytics formulas"
views="$services screen_stack"
declare -A allowed=(
  [core]="core"
  [platform]="$base"
  [model]="core model platform/Vector.h"
  [persistence]="$base model persistence"
  [analytics]="$base analytics"
  [audio]="$base persistence audio"
  [ads]="$base persistence analytics ads"
  [formulas]="$base persistence formulas"
  [screen_stack]="$base screen_stack"
  [board_view]="$services board_view"
  [screens]="$views screens"
  [rewards]="$views screens rewards"
  [device]="$views screens device"
  [flow]="$views board_view screens rewards device flow"
  [scenes]="$views board_view screens rewards device flow scenes"
  [app]="$views board_view screens rewards device flow scenes app"
)

status=0
for dir in src/*/; do
  folder=$(basename "$dir")
  if [[ -z "${allowed[$folder]+set}" ]]; then
    echo "layers: src/$folder has no place in the stack; add it to scripts/check-layers.sh"
    status=1
    continue
  fi
  while IFS= read -r hit; do
    file=${hit%%:*}
    target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${hit#*:}")
    top=${target%%/*}
    [[ -d "src/$top" ]] || continue  # a system or third-party header
    ok=0
    for a in ${allowed[$folder]}; do
      if [[ "$a" == "$top" || "$a" == "$target" ]]; then ok=1; break; fi
    done
    if [[ $ok -eq 0 ]]; then
      echo "layers: $file includes $target, above src/$folder"
      status=1
    fi
  done < <(grep -rHE '^#include "[^"]+/' "$dir" || true)
done
[[ $status -eq 0 ]] && echo "layers: every include points down the stack"
exit $status
