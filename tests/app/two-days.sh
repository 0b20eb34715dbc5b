#!/usr/bin/env bash
# Two days of a new player: the built-in player plays on one day and again the next, on the same
# data directory, and between the two runs has claimed both days' rewards, spun the prize wheel
# and claimed a quest step. Usage: two-days.sh GAME DATA_DIR
set -euo pipefail
game=$1
data=$2
rm -rf "$data"
first=$("$game" --headless --autoplay 3 --seed 7 --data-dir "$data" --now 2027-01-04T09:00:00)
second=$("$game" --headless --autoplay 3 --seed 8 --data-dir "$data" --now 2027-01-05T10:00:00)
printf '%s\n%s\n' "$first" "$second" | grep '^autoplay'

count() {  # the number before $2 in the rewards line of $1
  sed -nE "s/^autoplay: rewards:.* ([0-9]+) $2.*/\1/p" <<<"$1"
}
status=0
for run in "$first" "$second"; do
  [[ "$(count "$run" 'daily reward')" == 1 ]] || { echo "two days: a run claimed no daily reward"; status=1; }
done
(($(count "$first" 'wheel spin') + $(count "$second" 'wheel spin') > 0)) || { echo "two days: no wheel spin"; status=1; }
(($(count "$first" 'quest step') + $(count "$second" 'quest step') > 0)) || { echo "two days: no quest step claimed"; status=1; }
exit $status
