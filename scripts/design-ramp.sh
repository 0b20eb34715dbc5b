#!/usr/bin/env bash
# Writes the authored levels 3 to 105 of assets/GameResource.json with the deal analysis' designer:
# for each level, shapes of that level's kind (the plan below) are tried until the greedy player
# wins the target share of its 2,000 deals, within a point either way. Levels 1 and 2 (the
# tutorial's boards) are kept as they are. The target falls smoothly from 96 % at level 3 towards
# the first generated levels' 11 %, so no level is more than a few points harder than the one
# before it, and the generator's band changes (levels 31/32 and 101/102) fall inside the list.
# The first 200 of those deals, which the ramp's unit test replays, are held within 1.2 points of
# the target too, so the test sees the same ramp as the full count.
#
#   scripts/design-ramp.sh [FROM [TO]]   redesigns levels FROM..TO (default 3..105); the list ends at TO
# Builds the release deal_analysis first. Deterministic: the same tree writes the same list.
set -euo pipefail
cd "$(dirname "$0")/.."
from=${1:-3}
to=${2:-105}
list=assets/GameResource.json
cmake --preset release >/dev/null
cmake --build --preset release --target deal_analysis >/dev/null
tool=build/release/tools/deal_analysis

# The target share of wins in percent at a level, and the plan: which kind of board each run of
# levels shows (docs/level-plan.md says what the player learns on each).
target() { awk -v n="$1" 'BEGIN { printf "%.1f", 10.5 + 85.5 * exp(-(n - 3) / 24) }'; }
shape() {
  local n=$1
  if ((n <= 5)); then echo "--layers 2:2 --size 6x5 --fill 0.7"               # two layers, four faces or more
  elif ((n <= 8)); then echo "--layers 3:3 --size 5x5 --fill 0.6"             # a third layer: tiles under two others
  elif ((n <= 12)); then echo "--layers 3:3 --size 6x6 --fill 0.55"           # a wider board, faces repeat less
  elif ((n <= 16)); then echo "--layers 4:4 --size 6x6 --fill 0.5"            # a fourth layer
  elif ((n <= 20)); then echo "--layers 3:4 --size 7x7 --fill 0.5 --covered 24:255"  # deep stacks: boosters pay
  elif ((n <= 40)); then echo "--layers 3:4 --size 7x7 --fill 0.5"
  elif ((n <= 60)); then echo "--layers 3:4 --size 8x8 --fill 0.45"
  else echo "--generated --covered 30:255"                                    # the generator's own kind of board
  fi
}

for ((n = from; n <= to; n++)); do
  t=$(target "$n")
  lo=$(awk -v t="$t" 'BEGIN { printf "%.1f", t - 1 }')
  hi=$(awk -v t="$t" 'BEGIN { printf "%.1f", t + 1 }')
  slo=$(awk -v t="$t" 'BEGIN { printf "%.1f", t - 1.2 }')
  shi=$(awk -v t="$t" 'BEGIN { printf "%.1f", t + 1.2 }')
  end=()
  ((n == to)) && end=(--end-list)
  # shellcheck disable=SC2046  # the plan's options are words
  "$tool" --design "$n" --band "$lo:$hi" --deals 2000 --tries 20000 --seed "$n" $(shape "$n") \
    --sample 200 --sample-band "$slo:$shi" \
    --into "$list" "${end[@]}" >/dev/null
done
