#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: ten passes capture ten identical frames of the start-up picture, the trace shows
# the start-up state throughout, and the game exits 0.
#   startup_frames.sh VELMORA OUTDIR     (run in the data folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$2
frames="$out/frames"
bash "$here/run_game.sh" "$1" "$out" VELMORA_FRAMES=10 VELMORA_CAPTURE="$frames" VELMORA_TRACE="$out/trace.jsonl"
bash "$here/check_trace.sh" "$out/trace.jsonl" "$here/startup_frames.expected"
for pass in 0 1 2 3 4 5 6 7 8 9; do
  frame=$(printf '%s/frame-%06d.png' "$frames" "$pass")
  [ -s "$frame" ] || { echo "missing capture $frame" >&2; exit 1; }
  cmp -s "$frame" "$frames/frame-000000.png" || { echo "$frame differs from the first frame" >&2; exit 1; }
done
count=$(find "$frames" -name 'frame-*.png' | wc -l)
[ "$count" -eq 10 ] || { echo "$count captures instead of 10" >&2; exit 1; }
echo "ten identical start-up frames captured"
