#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Records the expected files of every run in runs.txt anew, from the game built in BUILD.
# Run it when a change alters the game's behaviour on purpose (a fault mended, new content), and
# commit the new files with that change, saying why they changed.
#   tests/golden/regenerate.sh BUILD      (e.g. tests/golden/regenerate.sh build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: regenerate.sh BUILD}" && pwd)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$here/expected"
cd "$build/data"
for name in $(grep -v '^#' "$here/runs.txt" | awk 'NF { print $1 }'); do
  bash "$here/run.sh" "$build/velmora" "$scratch" "$name"
  cp "$scratch/$name.trace" "$here/expected/$name.trace"
  cp "$scratch/$name.hashes" "$here/expected/$name.hashes"
  echo "$name: $(wc -l < "$here/expected/$name.trace") passes recorded"
done
