#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole runs of the game with the race's extras:
# - a race paused for 1,800 passes of the platform and then going on gives the same game trace
#   as the race never paused (the script and the pass limit count the platform's passes);
# - a whole game with hud = race and ghost = yes, played twice (the second time against the
#   ghosts of the first), gives the trace of the whole game with the defaults: the display,
#   the best times and the ghost change nothing of the game;
# - damaged best time files (one cut short, one a folder) leave the game playing, are reported
#   once each, are kept aside as FILE.bad, and are replaced by the next win.
#   race_extras.sh VELMORA OUTDIR     (run in the data folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
velmora=$1
out=$2
rm -rf "$out"
mkdir -p "$out"

# --- The pause: vehicle 1 from seed 9, the autopilot racing; P at pass 100 and again at 1900.
race_passes=900
pause_passes=1800
grep -v '^#' "$here/../golden/vehicle1.input" > "$out/race.input"
cp "$out/race.input" "$out/paused.input"
printf '100 down 25\n101 up 25\n%d down 25\n%d up 25\n' $((100 + pause_passes)) \
  $((101 + pause_passes)) >> "$out/paused.input"
bash "$here/run_game.sh" "$velmora" "$out/plain" VELMORA_INPUT="$out/race.input" \
  VELMORA_TRACE="$out/plain/trace.jsonl" VELMORA_FRAMES=$race_passes VELMORA_SEED=9 \
  VELMORA_AUTOPILOT=1
bash "$here/run_game.sh" "$velmora" "$out/paused" VELMORA_INPUT="$out/paused.input" \
  VELMORA_TRACE="$out/paused/trace.jsonl" VELMORA_FRAMES=$((race_passes + pause_passes)) \
  VELMORA_SEED=9 VELMORA_AUTOPILOT=1
if ! cmp -s "$out/plain/trace.jsonl" "$out/paused/trace.jsonl"; then
  echo "the paused race's trace differs from the race never paused:" >&2
  diff "$out/plain/trace.jsonl" "$out/paused/trace.jsonl" | head -5 >&2
  exit 1
fi
if [ "$(wc -l < "$out/paused/trace.jsonl")" -ne $race_passes ]; then
  echo "the paused run's trace should hold the $race_passes passes of the game" >&2
  exit 1
fi
echo "a race paused for $pause_passes passes traces the same $race_passes game passes as one never paused"

# --- The whole game with the extras, twice, against the whole game with the defaults.
game_passes=7500
game_run() {   # NAME CONFIG_HOME
  bash "$here/run_game.sh" "$velmora" "$out/$1" VELMORA_INPUT="$here/full_game.input" \
    VELMORA_TRACE="$out/$1/trace.jsonl" VELMORA_FRAMES=$game_passes VELMORA_SEED=1 \
    VELMORA_AUTOPILOT=1 XDG_CONFIG_HOME="$2" XDG_DATA_HOME="$out/data"
}
mkdir -p "$out/defaults-config" "$out/extras-config/velmora"
printf 'hud = race\nghost = yes\n' > "$out/extras-config/velmora/velmora.conf"
game_run defaults "$out/defaults-config"
if [ -e "$out/data" ]; then
  echo "the defaults stored something in the data folder" >&2
  exit 1
fi
game_run first "$out/extras-config"
times="$out/data/velmora"
for level in 1 2 3 4 5; do
  if [ ! -s "$times/level$level-vehicle3.best" ]; then
    echo "no best time for level $level after a won game" >&2
    exit 1
  fi
done
grep -q "this game's times, vehicle 4:" "$out/first/stderr.txt" || {
  echo "the game's times were not printed at its end" >&2; exit 1; }

# Damage two files; the second game plays against the ghosts of the other three.
head -c 100 "$times/level1-vehicle3.best" > "$out/cut" && mv "$out/cut" "$times/level1-vehicle3.best"
rm "$times/level2-vehicle3.best" && mkdir "$times/level2-vehicle3.best"
game_run second "$out/extras-config"
for run in first second; do
  if ! cmp -s "$out/defaults/trace.jsonl" "$out/$run/trace.jsonl"; then
    echo "the $run game with hud = race and ghost = yes traces differently from the defaults:" >&2
    diff "$out/defaults/trace.jsonl" "$out/$run/trace.jsonl" | head -5 >&2
    exit 1
  fi
done
for level in 1 2; do
  file="$times/level$level-vehicle3.best"
  said=$(grep -c "$file" "$out/second/stderr.txt" || true)
  if [ "$said" -ne 1 ] || [ ! -e "$file.bad" ] || [ ! -f "$file" ]; then
    echo "damaged $file: reported $said times, kept aside: $([ -e "$file.bad" ] && echo yes || echo no)" >&2
    cat "$out/second/stderr.txt" >&2
    exit 1
  fi
done
echo "hud = race and ghost = yes leave the whole game's trace as it was; damaged files were reported once and kept aside"
cat "$out/second/stderr.txt"
