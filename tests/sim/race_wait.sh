#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: the player starts level 1 and does nothing. The six opponents drive the level to
# the finish and take places 1 to 6, while the player stays at the start, untouched, and the
# race goes on.
#   race_wait.sh VELMORA OUTDIR     (run in the data folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$2
bash "$here/../app/run_game.sh" "$1" "$out" VELMORA_INPUT="$here/race_start.input" \
  VELMORA_SEED=1 VELMORA_TRACE="$out/trace.jsonl" VELMORA_FRAMES=2000
last=$(tail -n 1 "$out/trace.jsonl")
player=${last%%\"opponents\"*}   # the fields before the opponents' list
field() { printf '%s\n' "$player" | sed -n "s/.*[{,]\"$1\":\([^,}]*\).*/\1/p"; }
places=$(printf '%s\n' "$last" | grep -o '"place":[0-9]*' | cut -d: -f2 | sort -n | tr '\n' ' ')
status=0
check() { # what actual expected
  if [ "$2" != "$3" ]; then echo "after the last pass: $1 is '$2', expected '$3'" >&2; status=1; fi
}
check state "$(field state)" 10
check levelNumber "$(field levelNumber)" 1
check segment "$(field segment)" 2
check originSegment "$(field originSegment)" 2
check x "$(field x)" 0
check z "$(field z)" 0
check health "$(field health)" 100
check "the opponents' places" "$places" "1 2 3 4 5 6 "
if [ "$status" -ne 0 ]; then echo "last trace line: $last" >&2; exit 1; fi
echo "all six opponents finished; the player waited at the start"
