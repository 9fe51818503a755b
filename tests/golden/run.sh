#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one of the whole runs of runs.txt and leaves its trace and its frame hashes in OUTDIR as
# NAME.trace and NAME.hashes.
#   run.sh VELMORA OUTDIR NAME     (run in the data folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
velmora=$1
out=$2
name=$3
read -r _ input seed passes autopilot refresh < <(grep -v '^#' "$here/runs.txt" | awk -v n="$name" '$1 == n')
if [ -z "${passes:-}" ]; then
  echo "run.sh: no run named $name in $here/runs.txt" >&2
  exit 1
fi
mkdir -p "$out"
# A run with a refresh rate is paced at 30 passes a second as on a display of that rate, on the
# stepped clock: the frames drawn between passes are hashed too, the same on any machine.
pacing=(VELMORA_FPS=0)
if [ "${refresh:-0}" != 0 ]; then
  pacing=(VELMORA_FPS=30 VELMORA_REFRESH="$refresh" VELMORA_CLOCK=step)
fi
bash "$root/tests/app/run_game.sh" "$velmora" "$out/$name.out" VELMORA_INPUT="$root/$input" \
  VELMORA_SEED="$seed" VELMORA_FRAMES="$passes" VELMORA_AUTOPILOT="$autopilot" "${pacing[@]}" \
  VELMORA_TRACE="$out/$name.trace" VELMORA_FRAME_HASH="$out/$name.hashes"
