#!/usr/bin/env bash
# deal_analysis --json on a winnable board, on a tower that shows seven faces before any pair and
# on a dealt board whose faces are all 1: each line names its board, its verdict and the search's
# effort; the summary counts them. Then the curve names levels as the player sees them and
# reports the whole load beside the search, and the designer puts a level into a list that the
# analysis then reads back.
set -euo pipefail
tool=$1
boards=$2
out=$("$tool" --board "$boards/winnable.txt" "$boards/seven-at-once.txt" "$boards/all-ones.txt" --json)
echo "$out"
expect() {
  if ! grep -Eq "$1" <<<"$2"; then
    echo "missing: $1"
    exit 1
  fi
}
refuse() {
  if grep -Eq "$1" <<<"$2"; then
    echo "unexpected: $1"
    exit 1
  fi
}
expect '^\{"board": "[^"]*/winnable.txt", "tiles": 8, "winnable": true, "nodes": [0-9]+, "ms": [0-9.]+' "$out"
expect '^\{"board": "[^"]*/seven-at-once.txt", "tiles": 21, "winnable": false, "nodes": [0-9]+, "ms": [0-9.]+' "$out"
# Faces of 1 are faces: the board is rated as it stands, not dealt once per seed.
expect '^\{"board": "[^"]*/all-ones.txt", "tiles": 3, "winnable": true, ' "$out"
expect '^\{"summary": true, "boards": 3, "winnable": 2, "unwinnable": 1, "unknown": 0, .*"p50_ms": [0-9.]+, "p99_ms": [0-9.]+' "$out"
[[ $(wc -l <<<"$out") -eq 4 ]] || { echo "expected four lines"; exit 1; }
refuse '"random"' "$out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
curve=$("$tool" --curve 1:2 --deals 4 --json --as-dealt --plot "$work/curve.svg")
echo "$curve"
expect '^\{"level": 1, "kind": "authored", "deals": 4, .*"nodes": [0-9]+, "ms": [0-9.]+, .*"load_nodes": [0-9]+, "load_ms": [0-9.]+' "$curve"
expect '^\{"level": 2, ' "$curve"
refuse '^\{"level": 0, ' "$curve"
refuse '"random"' "$curve"
refuse 'random player' "$(cat "$work/curve.svg")"
expect '^\{"ramp": true, .*"breaks": \[\]\}' "$curve"

printf '{"gameDatas": [{"layers": [["###"]]}]}\n' >"$work/GameResource.json"
"$tool" --design 2 --band 0:100 --deals 8 --size 4x4 --layers 1:2 --into "$work/GameResource.json" >/dev/null
authored=$("$tool" --authored --assets "$work" --faces 60 --deals 4 --json)
echo "$authored"
expect '^\{"level": 2, "kind": "authored", ' "$authored"
[[ $(grep -c '"level"' <<<"$authored") -eq 2 ]] || { echo "expected the designed level beside the first"; exit 1; }

# A list with a malformed board is left as it is: written back, the levels after it would be lost.
printf '{"gameDatas": [{"layers": [["###"]]}, {"layers": [["##"]]}, {"layers": [["###"]]}]}\n' >"$work/GameResource.json"
before=$(cat "$work/GameResource.json")
if "$tool" --design 2 --band 0:100 --deals 8 --size 4x4 --layers 1:2 --into "$work/GameResource.json" >/dev/null 2>&1; then
  echo "the designer wrote into a list with a malformed board"
  exit 1
fi
[[ $(cat "$work/GameResource.json") == "$before" ]] || { echo "the malformed list was changed"; exit 1; }
