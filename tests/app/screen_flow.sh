#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: the start-up picture, the menu, the vehicle selection, the movie entry (the game
# waits as a window), the exit screen and the quit, driven by screen_flow.input and checked pass by
# pass against screen_flow.expected.
#   screen_flow.sh VELMORA OUTDIR     (run in the data folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$2
# The frame limit only keeps a broken run from going on for ever; the script quits at pass 55.
bash "$here/run_game.sh" "$1" "$out" VELMORA_INPUT="$here/screen_flow.input" \
  VELMORA_TRACE="$out/trace.jsonl" VELMORA_FRAMES=400
bash "$here/check_trace.sh" "$out/trace.jsonl" "$here/screen_flow.expected"
