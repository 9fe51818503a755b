#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The soak: the game binary, driven by the monkey's random script (tools/monkey) through every
# screen for PASSES passes on SDL's dummy drivers, on the data folder it is started in, at the
# game's fastest pace (1000 passes a second): however fast the machine, the run lasts long
# enough for the memory samples below, and a busy machine only makes it longer.
# Fails on a crash or a non-zero exit, a sanitizer report, the exit screen before the script's
# end, a screen never reached, or resident memory that grows after start-up.
# The game runs in OUTDIR/run, which links the data folder's five content folders and nothing
# else: without a movie program there, the menu's movie entry only turns the game into a window
# and back, and no movie process piles up during the run.
#   soak.sh VELMORA MONKEY OUTDIR PASSES [SEED] [ALLOWED_GROWTH_KB]
# Memory is measured from outside: VmRSS from /proc, sampled twenty times a second with the pass
# the trace has reached (OUTDIR/memory.txt: "pass kB"). The level at the end of the
# start-up window (the first tenth of the run, at least 1000 passes) is the baseline; the
# highest later sample before the closing walk may exceed it by ALLOWED_GROWTH_KB at most
# (default 2048).
set -uo pipefail
velmora=$1
monkey=$2
out=$3
passes=$4
seed=${5:-1}
allowedGrowth=${6:-2048}
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
velmora=$(realpath "$velmora")
monkey=$(realpath "$monkey")

"$monkey" "$passes" "$seed" "$out/input.txt" || exit 1
mkdir -p "$out/run"
for folder in levels courses Meshes bitmaps WAVE; do ln -s "$PWD/$folder" "$out/run/$folder"; done
exitFrom=$(sed -n '1s/^# exit screen from pass \([0-9]*\)$/\1/p' "$out/input.txt")

# Under AddressSanitizer the quarantine keeps freed blocks resident (the stdio buffer of each
# level file read, some 9 kB a race) up to 256 MB; bounded to 1 MB, growth of resident memory
# is memory the game still holds.
asanOptions="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=1"
started=$(date +%s)
(cd "$out/run" && exec env ASAN_OPTIONS="$asanOptions" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  VELMORA_FPS=1000 VELMORA_REFRESH=1000 VELMORA_SEED="$seed" \
  VELMORA_INPUT="$out/input.txt" VELMORA_TRACE="$out/trace.jsonl" VELMORA_FRAMES=$((passes + 100)) \
  "$velmora" > "$out/stdout.txt" 2> "$out/stderr.txt") &
pid=$!
while [ -r "/proc/$pid/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  last=$(tail -n 1 "$out/trace.jsonl" 2>/dev/null)
  pass=${last#\{\"pass\":}
  pass=${pass%%,*}
  if [ -n "$rss" ] && [[ "$pass" =~ ^[0-9]+$ ]]; then echo "$pass $rss" >> "$out/memory.txt"; fi
  sleep 0.05
done
wait "$pid"
status=$?
seconds=$(( $(date +%s) - started ))

failed=0
Fail() { echo "soak: $*" >&2; failed=1; }

[ "$status" -eq 0 ] || Fail "velmora exited with status $status"
if grep -qE "runtime error|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer" "$out/stderr.txt"; then
  Fail "sanitizer report in $out/stderr.txt"
fi
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ] || tail -n 40 "$out/stderr.txt" >&2

# The screens, pass by pass: the exit screen (9) only from the script's closing walk, and the
# menu (2), the selection (3), a race (10) and at least one result screen (5 to 8) on the way.
sed -n 's/^{"pass":\([0-9]*\),"state":\([0-9]*\),.*/\1 \2/p' "$out/trace.jsonl" > "$out/states.txt"
read -r ran early seen < <(awk -v from="$exitFrom" '
  { ++ran; ++count[$2]; if ($2 == 9 && $1 < from && early == "") early = $1 }
  END {
    for (s = 0; s <= 10; ++s) if (s in count) list = list s ":" count[s] " "
    print ran + 0, (early == "" ? "-" : early), list
  }' "$out/states.txt")
[ "$ran" -ge "$exitFrom" ] || Fail "only $ran passes ran; the script runs to pass $exitFrom"
[ "$early" = "-" ] || Fail "the exit screen showed at pass $early, before the closing walk at pass $exitFrom"
for state in 2 3 10; do
  [[ " $seen" == *" $state:"* ]] || Fail "screen $state never reached"
done
[[ " $seen" =~ \ [5-8]: ]] || Fail "no result screen reached"

# Resident memory between the end of start-up and the closing walk (the farewell sound is
# loaded only there).
warmup=$(( passes / 10 > 1000 ? passes / 10 : 1000 ))
read -r baseline peakAfter peak samples < <(awk -v w="$warmup" -v end="$exitFrom" '
  { if ($2 > peak) peak = $2 }
  $1 >= w && $1 < end { if (base == "") base = $2; if ($2 > after) after = $2; ++n }
  END { print (base == "" ? 0 : base), after + 0, peak + 0, n + 0 }' "$out/memory.txt" 2>/dev/null || echo 0 0 0 0)
growth=$(( peakAfter - baseline ))
[ "$samples" -ge 2 ] || Fail "fewer than two memory samples after pass $warmup"
[ "$growth" -le "$allowedGrowth" ] || Fail "resident memory grew by $growth kB after pass $warmup (from $baseline kB to $peakAfter kB)"

echo "soak: $ran passes in ${seconds}s; resident memory ${baseline} kB after start-up (pass $warmup), peak ${peak} kB, growth ${growth} kB; screens state:passes $seen"
exit $failed
