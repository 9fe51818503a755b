#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: a scripted race with driving keys and mouse motion is recorded (VELMORA_RECORD,
# then --record with the autopilot driving as well) and replayed from the recording alone, which
# brings its own seed and autopilot: each replay's trace must equal its recorded run's, pass
# for pass.
#   record_replay.sh VELMORA OUTDIR     (run in the data folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
velmora=$1
out=$2
frames=160
rm -rf "$out"
mkdir -p "$out"

# run NAME COMMAND...: runs the game's command line; fails unless it exits with status 0.
run() {
  local name=$1
  shift
  if ! "$@" > "$out/$name.stdout" 2> "$out/$name.stderr"; then
    echo "$name: velmora failed; its standard error:" >&2
    tail -n 40 "$out/$name.stderr" >&2
    exit 1
  fi
}

# record_and_replay NAME SETTINGS... [-- ARGUMENTS...]: the recorded run gets the settings and
# the game the arguments; the replay has only the recording.
record_and_replay() {
  local name=$1
  shift
  local settings=() arguments=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do settings+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  arguments=("$@")
  local recording="$out/$name.rec"
  run "$name-recorded" env VELMORA_INPUT="$here/record_drive.input" \
    VELMORA_TRACE="$out/$name-recorded.jsonl" VELMORA_FRAMES=$frames "${settings[@]}" \
    "$velmora" "${arguments[@]}"
  run "$name-replayed" env VELMORA_INPUT="$recording" \
    VELMORA_TRACE="$out/$name-replayed.jsonl" VELMORA_FRAMES=$frames "$velmora"
  if [ "$(wc -l < "$out/$name-recorded.jsonl")" -ne "$frames" ]; then
    echo "$name: the recorded run's trace is short" >&2
    exit 1
  fi
  if ! cmp -s "$out/$name-recorded.jsonl" "$out/$name-replayed.jsonl"; then
    echo "$name: the replay parts from the recorded run:" >&2
    diff "$out/$name-recorded.jsonl" "$out/$name-replayed.jsonl" | head -n 6 >&2
    exit 1
  fi
  if ! grep -q ' mouse ' "$recording" || ! grep -q ' down Up$' "$recording"; then
    echo "$name: the recording lacks the mouse motion or the driving keys" >&2
    exit 1
  fi
}

record_and_replay by-hand VELMORA_SEED=3 VELMORA_RECORD="$out/by-hand.rec"
grep -qx 'seed 3' "$out/by-hand.rec" && grep -qx 'autopilot 0' "$out/by-hand.rec" ||
  { echo "by-hand: the recording does not name seed 3 and no autopilot" >&2; exit 1; }

# The seed from the clock this time; the option names the file.
record_and_replay autopilot VELMORA_AUTOPILOT=1 -- --record "$out/autopilot.rec"
grep -qx 'autopilot 1' "$out/autopilot.rec" ||
  { echo "autopilot: the recording does not say the autopilot drove" >&2; exit 1; }
echo "both replays equal their recorded runs over $frames passes"
