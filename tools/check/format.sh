#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ source file differs from what clang-format makes of it with the repository's
# .clang-format, and names the files. With --fix it formats them in place instead.
#   tools/check/format.sh [--fix] [ROOT]      (default ROOT: the repository this script is in)
set -euo pipefail
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; shift; fi
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "$fix" -eq 1 ]; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi
status=0
for file in "${files[@]}"; do
  if ! clang-format --style=file "$file" | cmp -s - "$file"; then
    echo "$file: not as clang-format would write it (tools/check/format.sh --fix)" >&2
    status=1
  fi
done
if [ "$status" -eq 0 ]; then echo "format: every source file as clang-format writes it"; fi
exit "$status"
