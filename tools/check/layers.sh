#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a file of a layer includes a header of a layer above it. The layers, bottom to top:
#   platform  core  content  sim  render  autopilot  app
# Each may include its own folder and the folders of the layers below it; render and autopilot
# stand side by side (neither includes the other). The build states the same order (one library
# per folder, linking only the layers below), so an upward include fails to link there too; this
# check names the line.
#   tools/check/layers.sh [ROOT]     (default: the repository this script is in)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}

# The folders each layer may include from.
declare -A allowed=(
  [platform]="platform"
  [core]="core"
  [content]="content core platform"
  [sim]="sim content core platform"
  [render]="render sim content core platform"
  [autopilot]="autopilot sim content core platform"
  [app]="app autopilot render sim content core platform"
)
layers="platform core content sim render autopilot app"

layerList="$layers"
status=0
for layer in $layers; do
  [ -d "$root/$layer" ] || continue
  # file:line:text of every quoted include; awk keeps those naming a layer it may not include.
  grep -rn --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
      "$root/$layer" |
    awk -v layer="$layer" -v allowed="${allowed[$layer]}" -v layers="$layerList" -v root="$root/" '
      BEGIN { split(allowed, a, " "); for (i in a) ok[a[i]] = 1; split(layers, l, " "); for (i in l) known[l[i]] = 1 }
      {
        if (!match($0, /#[[:space:]]*include[[:space:]]*"[A-Za-z0-9_]+\//)) next
        folder = substr($0, RSTART, RLENGTH - 1); sub(/.*"/, "", folder)
        if ((folder in known) && !(folder in ok)) {
          split($0, p, ":"); file = p[1]; sub(root, "", file)
          text = $0; sub(/^[^:]*:[^:]*:/, "", text)
          printf "%s:%s: %s includes %s, a layer above it or beside it: %s\n", file, p[2], layer, folder, text
          bad = 1
        }
      }
      END { exit bad }' >&2 || status=1
done
if [ "$status" -eq 0 ]; then echo "layers: no upward include"; fi
exit "$status"
