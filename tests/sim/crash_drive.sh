#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: Up held from the start of level 1 drives the vehicle into the first wall. The
# first loss of health must be a wall crash: speed 0 after the move, and 13 hit points times
# the distance of the move (the speed before it plus 3, at most 32) over vehicle 0's 32.
#   crash_drive.sh VELMORA OUTDIR     (run in the data folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$2
bash "$here/../app/run_game.sh" "$1" "$out" VELMORA_INPUT="$here/crash_drive.input" \
  VELMORA_SEED=1 VELMORA_TRACE="$out/trace.jsonl" VELMORA_FRAMES=150
sed -n 's/^{"pass":[0-9]*,"state":\([0-9]*\),.*,"segment":\([0-9]*\),"originSegment":[0-9]*,"x":[^,]*,"y":[^,]*,"z":\([^,]*\),"speed":\([^,]*\),"health":\([^,]*\),"opponents".*/\1 \2 \3 \4 \5/p' \
  "$out/trace.jsonl" | awk '
  $1 == 10 && !crashed {
    if ($5 < 100) {
      crashed = 1
      move = previousSpeed + 3 > 32 ? 32 : previousSpeed + 3
      expected = 100 - 13 * move / 32
      if ($4 != 0) { print "the first loss of health left the speed at " $4 > "/dev/stderr"; exit 1 }
      if ($5 - expected > 1e-9 || expected - $5 > 1e-9) {
        print "health " $5 " after a move of " move ", expected " expected > "/dev/stderr"; exit 1
      }
      print "wall crash on segment " $2 " after a move of " move ": health " $5
    }
    previousSpeed = $4
  }
  END { if (!crashed) { print "no crash in the run" > "/dev/stderr"; exit 1 } }'
