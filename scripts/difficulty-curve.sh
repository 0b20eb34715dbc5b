#!/usr/bin/env bash
# The difficulty curve of levels 1 to 130 at 2,000 deals a level, as `make bench` prints it: per
# level the share of deals that can be won and the greedy player's wins, the search's and the
# whole load's cost, then every step that breaks the ramp's bounds (more than 6 points harder or 5
# easier than the level before). Draws the picture the README shows.
#
#   scripts/difficulty-curve.sh [PLOT.svg]   default docs/difficulty-curve.svg
# Exits 1 when a step breaks the bounds. Builds the release deal_analysis first.
set -euo pipefail
cd "$(dirname "$0")/.."
plot=${1:-docs/difficulty-curve.svg}
cmake --preset release >/dev/null
cmake --build --preset release --target deal_analysis >/dev/null
jobs=$(($(nproc) > 8 ? 8 : $(nproc)))
out=$(build/release/tools/deal_analysis --curve 1:130 --deals 2000 --jobs "$jobs" --plot "$plot")
echo "$out"
! grep -q '^ramp break' <<<"$out"
