#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The files a run writes (the trace, the input recording, the frame hashes, the captures) and
# the input script it reads never hang the game nor destroy another file: a FIFO, a device or a
# directory is refused at once with one line; a file that is the input script or another output
# is refused before anything is written to it; a write that fails is told once; relative names
# are taken from the folder the game was started in. The game runs on to its end each time.
#   output_files.sh VELMORA OUTDIR     (run in the data folder)
set -uo pipefail
velmora=$1
out=$2
data=$(pwd)
rm -rf "$out"
mkdir -p "$out"
status=0
fail() { echo "FAIL: $1" >&2; [ -f "${2:-}" ] && tail -n 20 "$2" >&2; status=1; }

# Lines of standard error about each output: by what they start with; the captures' lines name
# the capture (some start with the file's name).
kinds=("trace " "input recording " "VELMORA_FRAME_HASH ")
names=(trace recording "frame hashes" captures)
# lines_about NAME INDEX: how many lines of NAME's standard error are about output INDEX.
lines_about() {
  if [ "$2" -lt 3 ]; then
    grep -c "^${kinds[$2]}" "$out/$1.stderr"
  else
    grep -v "^trace \|^input recording \|^VELMORA_FRAME_HASH " "$out/$1.stderr" | grep -c capture
  fi
}

# run NAME TRACE RECORD HASH CAPTURE [NAME=VALUE...]: a short run with the four outputs named;
# it must end by itself with status 0 within the time a hang would exceed.
run() {
  local name=$1 trace=$2 record=$3 hash=$4 capture=$5
  shift 5
  timeout 60 env VELMORA_FRAMES=30 VELMORA_TRACE="$trace" VELMORA_RECORD="$record" \
    VELMORA_FRAME_HASH="$hash" VELMORA_CAPTURE="$capture" VELMORA_CAPTURE_EVERY=10 "$@" \
    "$velmora" > /dev/null 2> "$out/$name.stderr"
  local got=$?
  [ "$got" -eq 0 ] || fail "$name: status $got, not 0 (124: the game hung)" "$out/$name.stderr"
}
# once NAME: each output was told about exactly once.
once() {
  local name=$1 i lines
  for i in 0 1 2 3; do
    lines=$(lines_about "$name" "$i")
    [ "$lines" -eq 1 ] || fail "$name: $lines lines about the ${names[$i]}, not 1" "$out/$name.stderr"
  done
}

# FIFOs without a reader, and a FIFO planted under a capture's temporary name.
mkfifo "$out/trace.fifo" "$out/record.fifo" "$out/hash.fifo"
mkdir -p "$out/planted"
mkfifo "$out/planted/frame-000000.png.part"
run fifo "$out/trace.fifo" "$out/record.fifo" "$out/hash.fifo" "$out/trace.fifo"
once fifo
run planted "$out/planted/t" "$out/planted/r" "$out/planted/h" "$out/planted"
[ -f "$out/planted/frame-000000.png" ] || fail "planted: the capture beside a FIFO .part is missing" "$out/planted.stderr"
grep -q "capture" "$out/planted.stderr" && fail "planted: the capture was not written" "$out/planted.stderr"

# Devices.
run device /dev/null /dev/zero /dev/full /dev/null
once device

# Directories, and a capture folder that is a file.
mkdir -p "$out/dir.trace" "$out/dir.record" "$out/dir.hash"
: > "$out/capture.file"
run directory "$out/dir.trace" "$out/dir.record" "$out/dir.hash" "$out/capture.file"
once directory
[ -s "$out/capture.file" ] && fail "directory: the capture file was written into"

# The input script, under its own name, through a symlink and through a hard link: refused,
# the script left byte for byte as it was. The capture is fine here, so only three lines.
printf '# a script\n3 down Esc\n4 up Esc\n' > "$out/script.input"
cp "$out/script.input" "$out/script.kept"
ln -s script.input "$out/script.symlink"
ln "$out/script.input" "$out/script.hardlink"
run same "$out/script.input" "$out/script.symlink" "$out/script.hardlink" "$out/same.captures" \
  VELMORA_INPUT="$out/script.input"
cmp -s "$out/script.input" "$out/script.kept" || fail "same: the input script was changed"
for i in 0 1 2; do
  lines=$(grep -c "^${kinds[$i]}.*the same file as the input script" "$out/same.stderr")
  [ "$lines" -eq 1 ] || fail "same: the ${names[$i]} was not refused once as the input script" "$out/same.stderr"
done

# --record naming the input script: the recording does not start; the script stays as it was.
(VELMORA_FRAMES=30 VELMORA_INPUT="$out/script.input" timeout 60 "$velmora" --record "$out/script.input" \
  > /dev/null 2> "$out/record-option.stderr") || fail "record-option: the game failed" "$out/record-option.stderr"
cmp -s "$out/script.input" "$out/script.kept" || fail "--record overwrote the input script"
grep -q "^input recording .*the same file as the input script; not recording" "$out/record-option.stderr" ||
  fail "--record on the input script was not refused" "$out/record-option.stderr"

# Two outputs on one file: the second is refused, the first keeps its lines alone.
run shared "$out/shared.out" "$out/shared.out" "$out/shared.hash" "$out/shared.captures"
grep -q "^input recording .*the same file as the trace" "$out/shared.stderr" ||
  fail "shared: the recording on the trace's file was not refused" "$out/shared.stderr"
grep -q "seed" "$out/shared.out" && fail "shared: the recording was written into the trace"

# A write that fails (a full disk, here the file size limit): told once for every output.
printf '' > "$out/limit.input"
for pass in $(seq 0 119); do printf '%d mouse 1 1\n%d activate 1\n' "$pass" "$pass" >> "$out/limit.input"; done
(
  trap '' XFSZ
  ulimit -f 2
  run limit "$out/limit.trace" "$out/limit.record" "$out/limit.hash" "$out/limit.captures" \
    VELMORA_INPUT="$out/limit.input" VELMORA_FRAMES=120
  exit "$status"
) || status=1
once limit

# Relative names are taken from the folder the game was started in, not its data folder.
mkdir -p "$out/start"
printf '3 down Esc\n4 up Esc\n' > "$out/start/relative.input"
(cd "$out/start" && VELMORA_DATA="$data" VELMORA_FRAMES=30 VELMORA_INPUT=relative.input \
   VELMORA_TRACE=t.jsonl VELMORA_FRAME_HASH=h.txt VELMORA_CAPTURE=caps VELMORA_CAPTURE_EVERY=10 \
   timeout 60 "$velmora" --record r.rec > /dev/null 2> ../start.stderr) ||
  fail "start: the game failed" "$out/start.stderr"
for file in t.jsonl h.txt caps/frame-000000.png r.rec; do
  [ -s "$out/start/$file" ] || fail "start: $file was not written in the start folder" "$out/start.stderr"
done
grep -q "^3 down Esc" "$out/start/r.rec" || fail "start: the relative input script was not replayed"
[ -e "$data/r.rec" ] || [ -e "$data/t.jsonl" ] && fail "start: a run file was written into the data folder"

# --record without a file name is told, and writes no file named after the next option.
(cd "$out/start" && VELMORA_DATA="$data" VELMORA_FRAMES=3 timeout 60 "$velmora" --record --window \
   > /dev/null 2> ../no-name.stderr) || fail "no-name: the game failed" "$out/no-name.stderr"
[ -e "$out/start/--window" ] && fail "--record --window wrote a file named --window"
grep -q "needs a file name" "$out/no-name.stderr" || fail "--record without a name was not told" "$out/no-name.stderr"

[ "$status" -eq 0 ] && echo "run files: refused at once, told once, never over another file"
exit "$status"
