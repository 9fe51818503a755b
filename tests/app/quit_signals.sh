#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How the game ends when it is not the player who ends it:
#  - with no display (no DISPLAY, no WAYLAND_DISPLAY, no SDL_VIDEODRIVER) the start fails at
#    once with a message on standard error and status 1, instead of running unseen for ever;
#  - SIGINT, SIGTERM and SIGHUP end a running game within a few seconds, on the title picture
#    and in a race, through the game's own shutdown, with status 128 + the signal's number.
#   quit_signals.sh VELMORA OUTDIR     (run in the data folder)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
velmora=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
status=0
fail() { echo "$1" >&2; tail -n 20 "$3" >&2; status=1; }

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$velmora" \
  > "$out/nodisplay.stdout" 2> "$out/nodisplay.stderr"
got=$?
[ "$got" -eq 1 ] || fail "without a display: status $got, not 1" "" "$out/nodisplay.stderr"
[ -s "$out/nodisplay.stderr" ] || fail "without a display: nothing said on standard error" "" /dev/null

# A run that goes on until a signal ends it: the title picture, or a race entered by script.
printf '3 down Enter\n4 up Enter\n6 down Enter\n7 up Enter\n9 down Enter\n10 up Enter\n' \
  > "$out/race.input"
for screen in title race; do
  for signal in INT TERM HUP; do
    name=$screen-$signal
    settings=(VELMORA_TRACE="$out/$name.jsonl")
    [ "$screen" = race ] && settings+=(VELMORA_INPUT="$out/race.input")
    env "${settings[@]}" "$velmora" > "$out/$name.stdout" 2> "$out/$name.stderr" &
    game=$!
    # The main loop runs once the trace has its first passes (the race starts in pass 10).
    for waited in $(seq 1 200); do
      [ -s "$out/$name.jsonl" ] && [ "$(wc -l < "$out/$name.jsonl")" -gt 20 ] && break
      sleep 0.05
    done
    kill -s "$signal" "$game"
    ended=0
    for waited in $(seq 1 50); do
      if ! kill -0 "$game" 2> /dev/null; then ended=1; break; fi
      sleep 0.1
    done
    if [ "$ended" -eq 0 ]; then
      kill -s KILL "$game"
      wait "$game"
      fail "$name: still running 5 seconds after SIG$signal" "" "$out/$name.stderr"
      continue
    fi
    wait "$game"
    got=$?
    expected=$((128 + $(kill -l "$signal")))
    [ "$got" -eq "$expected" ] || fail "$name: status $got, not $expected" "" "$out/$name.stderr"
    # The game shut down as after its own quit: the trace was closed with a whole last line.
    [ "$(tail -c 1 "$out/$name.jsonl" | od -An -c | tr -d ' ')" = '\n' ] ||
      fail "$name: the trace ends in a cut line" "" "$out/$name.stderr"
    rm -f "$out/$name.jsonl"
  done
done
[ "$status" -eq 0 ] && echo "no display fails the start; quit signals end the game with 128 + their number"
exit "$status"
