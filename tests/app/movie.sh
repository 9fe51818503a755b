#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The movie program (build/data/movie) on SDL's dummy drivers: the film runs its half minute
# and ends by itself, a key or a close request ends it at once, its frames are captured like the
# game's; and the game's menu entry starts it and comes back to the full-screen menu.
#   movie.sh MOVIE VELMORA OUTDIR     (run in the data folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
movie=$1
velmora=$2
out=$3
rm -rf "$out"
mkdir -p "$out"

# Runs the movie with the given settings; fails unless it ends with status 0.
RunMovie() { # name, settings...
  local name=$1
  shift
  if ! env "$@" "$movie" > "$out/$name.stdout" 2> "$out/$name.stderr"; then
    echo "the movie ($name) failed; its standard error:" >&2
    tail -n 20 "$out/$name.stderr" >&2
    exit 1
  fi
}

Captures() { find "$1" -name 'frame-*.png' | wc -l; }

# On its own: captures every 100 passes; half a minute at 30 passes a second is 900 passes,
# and it ends earlier only on the last level's end piece, after 600 passes at the least.
RunMovie film VELMORA_SEED=1 VELMORA_CAPTURE="$out/film" VELMORA_CAPTURE_EVERY=100
films=$(Captures "$out/film")
if [ "$films" -lt 6 ] || [ "$films" -gt 9 ]; then
  echo "the film ran for $films hundreds of passes, not 6 to 9" >&2
  exit 1
fi

# Ended early: any key in pass 40, a close request of the window in pass 25.
printf '40 down A\n' > "$out/key.input"
printf '25 close\n' > "$out/close.input"
for end in key:41 close:26; do
  name=${end%%:*}
  passes=${end##*:}
  RunMovie "$name" VELMORA_SEED=1 VELMORA_INPUT="$out/$name.input" VELMORA_CAPTURE="$out/$name"
  if [ "$(Captures "$out/$name")" -ne "$passes" ]; then
    echo "ended by $name, the movie ran $(Captures "$out/$name") passes, not $passes" >&2
    exit 1
  fi
done

# From the game's menu. The game writes a fixed number of lines while it loads its content
# (the mesh reader's counts), and so does the movie it starts, into the same standard output.
bash "$here/run_game.sh" "$velmora" "$out/alone" VELMORA_FRAMES=1
alone=$(wc -l < "$out/alone/stdout.txt")
bash "$here/run_game.sh" "$velmora" "$out/game" VELMORA_INPUT="$here/movie_entry.input" \
  VELMORA_TRACE="$out/game/trace.jsonl" VELMORA_FRAMES=200
bash "$here/check_trace.sh" "$out/game/trace.jsonl" "$here/movie_entry.expected"
for waited in $(seq 1 120); do
  [ "$(wc -l < "$out/game/stdout.txt")" -ge $((2 * alone)) ] && break
  sleep 1
done
lines=$(wc -l < "$out/game/stdout.txt")
if [ "$lines" -ne $((2 * alone)) ]; then
  echo "the movie the game started did not load its content: $lines lines, not $((2 * alone))" >&2
  exit 1
fi
echo "the movie runs on its own and from the game's menu"
