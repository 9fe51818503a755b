#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: a whole game won by the autopilot. The input script takes the start-up picture,
# the menu and the vehicle selection; the autopilot races all five levels and takes the
# next-level screens and the first winner picture. The trace must show the screens in order,
# every level raced and won, and the game ending on the prize picture. Prints a table of the
# races: level, finished, won, passes.
#   full_game.sh VELMORA OUTDIR [NAME=VALUE...]     (run in the data folder; the settings are
#   added to the game's environment)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
velmora=$1
out=$2
shift 2
frames=7500   # a won game takes about 6000 passes; the rest shows the prize picture
bash "$here/run_game.sh" "$velmora" "$out" VELMORA_INPUT="$here/full_game.input" \
  VELMORA_TRACE="$out/trace.jsonl" VELMORA_FRAMES=$frames VELMORA_SEED=1 VELMORA_AUTOPILOT=1 \
  VELMORA_CAPTURE="$out/frames" VELMORA_CAPTURE_EVERY=$((frames - 1)) "$@"

# One line per pass: "state menuIndex levelNumber screenBits".
passes=$(sed -n 's/^{"pass":[0-9]*,"state":\([0-9]*\),"menuIndex":\([0-9]*\),"levelNumber":\([0-9]*\),"movieActive":[0-9]*,"screenBits":\([0-9]*\),.*}$/\1 \2 \3 \4/p' "$out/trace.jsonl")
if [ "$(printf '%s\n' "$passes" | wc -l)" -ne "$frames" ]; then
  echo "the trace holds $(wc -l < "$out/trace.jsonl") lines in the expected form, not $frames" >&2
  exit 1
fi

# The screens in the order they came: start-up, menu, selection, then race and next level for
# levels 1 to 4, the race of level 5, the winner picture and the prize picture.
screens=$(printf '%s\n' "$passes" | awk '{ key = $1 " " $2 " " $3 " " $4 } key != last { print key; last = key }')
expected="0 0 1 16
2 0 1 16
3 0 1 8
3 1 1 8
3 2 1 8
3 3 1 8
10 0 1 8
7 0 1 16
10 0 2 8
7 0 2 16
10 0 3 8
7 0 3 16
10 0 4 8
7 0 4 16
10 0 5 8
6 0 5 16
6 1 5 16"
if [ "$screens" != "$expected" ]; then
  echo "the screens (state menuIndex levelNumber screenBits) differ from a won game:" >&2
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$screens") >&2 || true
  exit 1
fi

# The races, from the trace: passes in the race of each level and how it ended.
printf '%s\n' "$passes" | awk '
  $1 == 10 { raced[$3]++ }
  $1 != 10 && last == 10 { ended[level] = $1 }
  { last = $1; level = $3 }
  END {
    printf "%5s %8s %4s %6s\n", "level", "finished", "won", "passes"
    for (l = 1; l <= 5; ++l) {
      won = ended[l] == 7 || ended[l] == 6
      printf "%5d %8s %4s %6d\n", l, (won || ended[l] == 5) ? "yes" : "no", won ? "yes" : "no", raced[l]
    }
  }'
if [ ! -s "$out/frames/frame-$(printf '%06d' $((frames - 1))).png" ]; then
  echo "no capture of the last pass, the prize picture" >&2
  exit 1
fi
echo "a whole game won with the autopilot: the last pass shows the prize picture"
