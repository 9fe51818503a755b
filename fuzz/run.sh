#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every fuzz target on the generated data as seeds, one after the other.
#   fuzz/run.sh BUILD_DIR DATA_DIR SECONDS [TARGET...]
# BUILD_DIR holds the targets (cmake -DVELMORA_FUZZ=ON with clang); DATA_DIR is a generated
# data folder (build/data); the text readers' seeds are in fuzz/seeds/. Each target runs SECONDS
# seconds on its corpus,
# BUILD_DIR/fuzz/corpus/TARGET, which starts as a copy of its seed files and keeps what the
# fuzzer adds; findings (crash-*, leak-*, timeout-*, oom-*) land in BUILD_DIR/fuzz/findings.
# Fails if any target finds something. Runs at the lowest priority, one process at a time.
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 BUILD_DIR DATA_DIR SECONDS [TARGET...]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
data=$(cd "$2" && pwd)
seconds=$3
shift 3
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
  targets=(LevelMapFuzz WaypointsFuzz MeshFuzz PictureFuzz WaveFuzz ScriptFuzz SettingsFuzz)

SeedFolder() {
  case "$1" in
    LevelMapFuzz) echo "$data/levels" ;;
    WaypointsFuzz) echo "$data/courses" ;;
    MeshFuzz) echo "$data/Meshes" ;;
    PictureFuzz) echo "$data/bitmaps" ;;
    WaveFuzz) echo "$data/WAVE" ;;
    ScriptFuzz) echo "$here/seeds/scripts" ;;
    SettingsFuzz) echo "$here/seeds/settings" ;;
    *) echo "unknown fuzz target $1" >&2; return 1 ;;
  esac
}

findings="$build/fuzz/findings"
mkdir -p "$findings"
status=0
for target in "${targets[@]}"; do
  seeds=$(SeedFolder "$target")
  corpus="$build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  cp -n "$seeds"/* "$corpus"/
  log="$build/fuzz/$target.log"
  echo "== $target: ${seconds}s on $(ls "$corpus" | wc -l) inputs (log: $log)"
  # -close_fd_mask=3: the readers' messages stay quiet; sanitizer reports still come through.
  if ! nice -n 19 "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
       "$corpus" > "$log" 2>&1; then
    echo "$target found a fault; the end of its log:" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^Done" "$log" || true
done
exit $status
