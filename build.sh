#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One entry point for the whole set-up on a Debian machine.
#   ./build.sh play   install what the game needs, build the game and its content, start it
#   ./build.sh test   install everything, build everything, then every test, a short run of each
#                     fuzz target, and every test again under ASan + UBSan
set -euo pipefail
cd "$(dirname "$0")"

# What the game and its generated content need; the test set adds what the checks need.
playPackages=(cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev libfreetype-dev
              fonts-dejavu-core)
testPackages=("${playPackages[@]}" libgtest-dev libgmock-dev libbenchmark-dev clang
              libclang-rt-dev appstream desktop-file-utils clang-format)
jobs=$(nproc)

InstallMissing() { # packages...
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

Build() { # build dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  play)
    InstallMissing "${playPackages[@]}"
    # The game, the movie program and the data only: no tests, benchmarks or developer tools.
    cmake -S . -B build -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
    cmake --build build -j "$jobs" --target velmora velmora-movie velmora_data
    cd build/data && exec ../velmora
    ;;
  test)
    InstallMissing "${testPackages[@]}"
    tools/check/format.sh   # every source as clang-format writes it (.clang-format)
    Build build -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON
    (cd build && ctest --output-on-failure -j "$jobs")
    # The fuzz targets (clang), each run briefly with the generated data as seeds.
    cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON \
      -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
    cmake --build build-fuzz -j "$jobs" --target velmora_fuzz
    fuzz/run.sh build-fuzz build/data 20
    # Last, every test again under AddressSanitizer + UBSan.
    Build build-asan -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    (cd build-asan && ASAN_OPTIONS=fast_unwind_on_malloc=0 \
      LSAN_OPTIONS="suppressions=$PWD/../tests/sanitizer/lsan.supp" ctest --output-on-failure -j "$jobs")
    ;;
  *)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
