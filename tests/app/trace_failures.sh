#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The trace never costs the game its run or its input: a trace that cannot be had (a device, a
# pipe: neither is a regular file) is told in one message on standard error while the game plays
# on to a normal end, and a trace named like the input script leaves the script alone. A write
# that fails is covered in output_files.sh.
#   trace_failures.sh VELMORA OUTDIR     (run in the data folder)
set -uo pipefail
velmora=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
status=0
fail() { echo "$1" >&2; tail -n 20 "$2" >&2; status=1; }
# Standard error must hold exactly one line about the trace.
one_trace_line() { # name
  local lines
  lines=$(grep -c '^trace ' "$out/$1.stderr")
  [ "$lines" -eq 1 ] || fail "$1: $lines trace messages, not 1" "$out/$1.stderr"
}

VELMORA_TRACE=/dev/full VELMORA_FRAMES=50 "$velmora" > "$out/full.stdout" 2> "$out/full.stderr"
got=$?
[ "$got" -eq 0 ] || fail "full device: status $got, not 0" "$out/full.stderr"
one_trace_line full

VELMORA_TRACE=/dev/stdout VELMORA_FRAMES=200 "$velmora" 2> "$out/pipe.stderr" | head -c 100 > /dev/null
got=${PIPESTATUS[0]}
[ "$got" -eq 0 ] || fail "closed pipe: status $got, not 0" "$out/pipe.stderr"
one_trace_line pipe

printf '3 down Esc\n4 up Esc\n' > "$out/script.input"
cp "$out/script.input" "$out/script.kept"
VELMORA_INPUT="$out/script.input" VELMORA_TRACE="$out/script.input" VELMORA_FRAMES=20 \
  "$velmora" > "$out/same.stdout" 2> "$out/same.stderr"
got=$?
[ "$got" -eq 0 ] || fail "trace on the script: status $got, not 0" "$out/same.stderr"
cmp -s "$out/script.input" "$out/script.kept" || fail "the trace overwrote the input script" "$out/same.stderr"
one_trace_line same

[ "$status" -eq 0 ] && echo "trace failures are reported once and cost neither the run nor the script"
exit "$status"
