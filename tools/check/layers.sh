#!/usr/bin/env bash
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

status=0
for layer in $layers; do
  [ -d "$root/$layer" ] || continue
  while IFS=: read -r file line text; do
    folder=$(printf '%s\n' "$text" | sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([A-Za-z0-9_]*\)\/.*/\1/p')
    [ -n "$folder" ] || continue
    case " $layers " in *" $folder "*) ;; *) continue ;; esac   # not a layer (e.g. a test helper)
    case " ${allowed[$layer]} " in
      *" $folder "*) ;;
      *)
        echo "${file#$root/}:$line: $layer includes $folder, a layer above it or beside it: $text" >&2
        status=1
        ;;
    esac
  done < <(grep -rn --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$layer" || true)
done
if [ "$status" -eq 0 ]; then echo "layers: no upward include"; fi
exit "$status"
