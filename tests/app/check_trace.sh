#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compares a velmora trace with a table of expected values, pass by pass.
#   check_trace.sh TRACE EXPECTED
# EXPECTED: lines "PASS state menuIndex levelNumber movieActive screenBits"; each holds from its
# pass until the next line's, and the last line's pass must be the trace's last pass.
set -euo pipefail
trace=$1
expected=$2

# One line per pass of the trace: "pass state menuIndex levelNumber movieActive screenBits".
actual=$(sed -n 's/^{"pass":\([0-9]*\),"state":\([0-9]*\),"menuIndex":\(-\{0,1\}[0-9]*\),"levelNumber":\([0-9]*\),"movieActive":\([0-9]*\),"screenBits":\([0-9]*\),.*}$/\1 \2 \3 \4 \5 \6/p' "$trace")
lines=$(wc -l < "$trace")
parsed=$(printf '%s\n' "$actual" | grep -c . || true)
if [ "$lines" -ne "$parsed" ]; then
  echo "trace $trace: $lines lines, only $parsed in the expected form" >&2
  exit 1
fi

# Expand the table to one line per pass.
want=$(grep -v '^#' "$expected" | grep . | awk '
  NR > 1 { for (p = last; p < $1; ++p) print p, fields }
  { last = $1; fields = $2 " " $3 " " $4 " " $5 " " $6 }
  END { print last, fields }')

if [ "$actual" != "$want" ]; then
  echo "trace $trace differs from $expected (pass state menuIndex levelNumber movieActive screenBits):" >&2
  diff <(printf '%s\n' "$want") <(printf '%s\n' "$actual") | head -40 >&2 || true
  exit 1
fi
echo "trace matches $expected: $parsed passes"
