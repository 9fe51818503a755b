#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: a paced run on the dummy video driver as on a 90 Hz display draws between passes,
# exactly three frames every pass (on the stepped clock, so on any machine however busy), and
# its game is the same, pass for pass, as the same run drawn one frame per pass (everything in
# the trace but "draws" equal).
#   smooth_frames.sh VELMORA OUTDIR     (run in the data folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$2
frames=75   # two and a half seconds at 30 passes a second
bash "$here/run_game.sh" "$1" "$out/smooth" VELMORA_INPUT="$here/smooth_frames.input" \
  VELMORA_SEED=1 VELMORA_FRAMES=$frames VELMORA_FPS=30 VELMORA_REFRESH=90 VELMORA_CLOCK=step \
  VELMORA_TRACE="$out/smooth.jsonl"
bash "$here/run_game.sh" "$1" "$out/classic" VELMORA_INPUT="$here/smooth_frames.input" \
  VELMORA_SEED=1 VELMORA_FRAMES=$frames VELMORA_INTERPOLATE=0 VELMORA_TRACE="$out/classic.jsonl"

strip_draws() { sed 's/,"draws":[0-9]*}$/}/' "$1"; }
if ! diff <(strip_draws "$out/smooth.jsonl") <(strip_draws "$out/classic.jsonl") > "$out/game.diff"; then
  echo "drawing between passes changed the game:" >&2
  head -n 6 "$out/game.diff" >&2
  exit 1
fi

# Frames per pass: exactly 3 between passes (at least 50 of them race passes), exactly 1 in the
# classic run.
sed -n 's/^{"pass":\([0-9]*\),"state":\([0-9]*\),.*"draws":\([0-9]*\)}$/\1 \2 \3/p' \
  "$out/smooth.jsonl" |
  awk -v want=3 '$2 == 10 { races++ }
    $3 != want { print "pass " $1 " drew " $3 " frames, not " want > "/dev/stderr"; bad = 1 }
    END {
      if (races < 50) { print "only " races " race passes" > "/dev/stderr"; exit 1 }
      printf "%d race passes, %d frames drawn every pass\n", races, want
      exit bad
    }'
if sed -n 's/.*"draws":\([0-9]*\)}$/\1/p' "$out/classic.jsonl" | grep -qvx 1; then
  echo "the classic run drew other than one frame a pass" >&2
  exit 1
fi
