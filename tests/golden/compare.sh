#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The sameness check: runs one whole run of runs.txt and compares it with its expected files in
# expected/. The frame hashes (with the sound calls and mode sets) must be the same line for
# line. The trace must have as many lines, and every field an expected line holds must have the
# same text in the actual line; fields the expected files do not have are not compared, so a
# field added to the trace later does not break the comparison.
#   compare.sh VELMORA OUTDIR NAME     (run in the data folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$2
name=$3
bash "$here/run.sh" "$1" "$out" "$name"
expected="$here/expected/$name"
status=0

if ! diff -q "$expected.hashes" "$out/$name.hashes" > /dev/null; then
  echo "$name: frames, sounds or mode sets differ from $expected.hashes (expected <, actual >):" >&2
  diff "$expected.hashes" "$out/$name.hashes" | head -20 >&2 || true
  status=1
fi

# Fields as "name=value", the opponents' as "opponents[i].name=value"; the expected fields of each
# line must be among the actual ones.
awk -v name="$name" '
  function fields(line, out,    head, tail, n, i, parts) {
    delete out
    head = line; tail = ""
    if (index(line, "\"opponents\":[") > 0) {
      head = substr(line, 1, index(line, "\"opponents\":[") - 1)
      tail = substr(line, index(line, "\"opponents\":[") + 13)
    }
    add(head, "", out)
    n = split(tail, parts, "},{")
    for (i = 1; i <= n; ++i) add(parts[i], "opponents[" (i - 1) "].", out)
  }
  function add(text, prefix, out,    key) {
    while (match(text, /"[A-Za-z0-9_]+":[^,{}\[\]]*/)) {
      key = substr(text, RSTART + 1, RLENGTH - 1)
      out[prefix substr(key, 1, index(key, "\"") - 1)] = substr(key, index(key, ":") + 1)
      text = substr(text, RSTART + RLENGTH)
    }
  }
  FNR == NR { want[FNR] = $0; wantLines = FNR; next }
  {
    haveLines = FNR
    if (FNR > wantLines || reported >= 10) next
    fields(want[FNR], w)
    fields($0, h)
    for (k in w) {
      if (!(k in h) || h[k] != w[k]) {
        printf "%s: trace line %d: %s is %s, expected %s\n", name, FNR, k,
               (k in h) ? h[k] : "missing", w[k] > "/dev/stderr"
        ++reported
      }
    }
  }
  END {
    if (haveLines != wantLines) {
      printf "%s: the trace has %d lines, expected %d\n", name, haveLines, wantLines > "/dev/stderr"
      ++reported
    }
    exit reported > 0
  }' "$expected.trace" "$out/$name.trace" || status=1

if [ "$status" -eq 0 ]; then
  echo "$name: $(wc -l < "$out/$name.trace") passes, trace and frame hashes as expected"
fi
exit "$status"
