#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the game once in the current folder (the data folder) and checks how it ended.
#   run_game.sh VELMORA OUTDIR NAME=VALUE...
# The settings are passed to the game's environment. OUTDIR is emptied first and receives the
# game's standard output and error. Fails unless the game exits with status 0.
set -uo pipefail
velmora=$1
out=$2
shift 2
rm -rf "$out"
mkdir -p "$out"
env "$@" "$velmora" > "$out/stdout.txt" 2> "$out/stderr.txt"
status=$?
if [ "$status" -ne 0 ]; then
  echo "velmora exited with status $status; its standard error:" >&2
  tail -n 40 "$out/stderr.txt" >&2
  exit 1
fi
