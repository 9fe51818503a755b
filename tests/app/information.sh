#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: --help, --version and --print-config answer and exit 0 without a display (a video
# driver that does not exist would fail any start of the platform), and the printed settings,
# read back as the player's settings file, change nothing in a scripted run; a bad line in the
# file is reported with its file and line, and the run goes on.
#   information.sh VELMORA OUTDIR     (run in the data folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
velmora=$1
out=$2
rm -rf "$out"
mkdir -p "$out/config/velmora" "$out/none"

answer() {   # answer OPTION FILE: runs the game with OPTION where no display can be opened
  (cd "$out" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=velmora-no-such-driver \
    "$velmora" "$1" > "$2" 2> "$2.err") || { echo "$1: exit status $?" >&2; cat "$2.err" >&2; exit 1; }
  [ ! -s "$2.err" ] || { echo "$1: wrote to standard error:" >&2; cat "$2.err" >&2; exit 1; }
}
answer --help "$out/help.txt"
for text in "Usage: velmora" "--window" "--fullscreen" "--print-config" "-nowindirect" "velmora.conf" \
            "VELMORA_DATA" "Exit status"; do
  grep -qF -- "$text" "$out/help.txt" || { echo "--help does not mention $text" >&2; exit 1; }
done
answer --version "$out/version.txt"
grep -qE '^velmora [0-9]+\.[0-9]+\.[0-9]+$' "$out/version.txt" || { echo "--version: $(cat "$out/version.txt")" >&2; exit 1; }
answer --print-config "$out/config/velmora/velmora.conf"

# The same scripted run without a settings file and with the printed defaults as one.
run() {   # run NAME CONFIG_HOME
  bash "$here/run_game.sh" "$velmora" "$out/$1" XDG_CONFIG_HOME="$2" \
    VELMORA_INPUT="$here/screen_flow.input" VELMORA_TRACE="$out/$1.jsonl" VELMORA_FRAMES=400 VELMORA_SEED=7
}
run plain "$out/none"
run defaults "$out/config"
cmp "$out/plain.jsonl" "$out/defaults.jsonl" || { echo "the printed defaults changed the run" >&2; exit 1; }
if grep -q "velmora.conf" "$out/defaults/stderr.txt"; then
  echo "the printed defaults were not read back cleanly:" >&2
  cat "$out/defaults/stderr.txt" >&2
  exit 1
fi

printf 'volume = 50\ncolour = blue\n' >> "$out/config/velmora/velmora.conf"
line=$(wc -l < "$out/config/velmora/velmora.conf")
run reported "$out/config"
grep -qF "velmora.conf:$line: colour = blue: unknown setting" "$out/reported/stderr.txt" ||
  { echo "the unknown key was not reported with its line:" >&2; cat "$out/reported/stderr.txt" >&2; exit 1; }
echo "--help, --version and --print-config answered; the printed defaults changed nothing"
