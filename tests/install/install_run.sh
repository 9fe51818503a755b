#!/usr/bin/env bash
# Installs the build with DESTDIR into OUTDIR/stage (prefix /usr/local), checks what went where,
# then runs the installed game headless for a few passes: from an empty folder, after the whole
# install was moved, and as a lone copy of the program that only VELMORA_DATA leads to its data.
#   install_run.sh CMAKE BUILD DATA OUTDIR
set -euo pipefail
cmake=$1
build=$2
data=$3
out=$4
prefix=/usr/local
rm -rf "$out"
mkdir -p "$out"
stage=$out/stage
root=$stage$prefix
failures=0
# Headless: no window, no sound device (and no sound server writing into the empty home).
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

Fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

DESTDIR=$stage "$cmake" --install "$build" --prefix "$prefix" > "$out/install.log"

# Everything lands under the prefix inside DESTDIR.
outside=$(find "$stage" -mindepth 1 -not -path "$stage/usr" -not -path "$stage$prefix" \
  -not -path "$root/*")
[ -z "$outside" ] || Fail "installed outside the prefix: $outside"

[ -x "$root/bin/velmora" ] || Fail "bin/velmora is missing or not executable"

# The data folder holds what the build generated, file for file.
for folder in bitmaps WAVE Meshes courses levels; do
  if ! diff -r "$data/$folder" "$root/share/velmora/$folder" > /dev/null; then
    Fail "share/velmora/$folder differs from the build's data folder"
  fi
done
for movie in MOVIE.EXE movie; do
  if [ -e "$data/$movie" ] && [ ! -x "$root/share/velmora/$movie" ]; then
    Fail "the movie program $movie was not installed as a program"
  fi
done

desktop=$root/share/applications/velmora.desktop
for line in '[Desktop Entry]' 'Type=Application' 'Name=Velmora' 'Exec=velmora' 'Icon=velmora' \
            'Terminal=false'; do
  grep -qxF "$line" "$desktop" || Fail "velmora.desktop lacks the line $line"
done
grep -qE '^Categories=(.*;)?Game;' "$desktop" || Fail "velmora.desktop is not in the Game category"

# Each icon is a PNG of its folder's size: the signature, then the IHDR's width and height.
for size in 16 24 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/velmora.png
  if [ ! -f "$icon" ]; then
    Fail "icon ${size}x${size} is missing"
    continue
  fi
  signature=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
  dimensions=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3 * 256 + $4, $7 * 256 + $8}')
  [ "$signature" = 89504e470d0a1a0a ] || Fail "icon ${size}x${size} is not a PNG"
  [ "$dimensions" = "$size $size" ] || Fail "icon ${size}x${size} is $dimensions"
done

manual=$root/share/man/man6/velmora.6
if [ ! -f "$manual" ]; then
  Fail "the manual page is missing"
else
  grep -qF "$prefix/share/velmora" "$manual" || Fail "the manual page does not name the data folder"
  grep -q '@' "$manual" && Fail "the manual page has unreplaced placeholders"
  if command -v groff > /dev/null; then
    warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$manual" 2>&1)
    [ -z "$warnings" ] || Fail "groff warns about the manual page: $warnings"
  fi
fi

# Runs the game in an empty folder with an empty home and checks that it ran the passes, read
# every data file, and stored nothing.
#   RunInstalled NAME PROGRAM [NAME=VALUE...]
RunInstalled() {
  local name=$1 program=$2
  shift 2
  local run=$out/$name
  mkdir -p "$run/cwd" "$run/home"
  local status=0
  (cd "$run/cwd" && env HOME="$run/home" VELMORA_FRAMES=5 VELMORA_SEED=1 \
     VELMORA_TRACE="$run/trace.jsonl" "$@" "$program" > "$run/stdout.txt" 2> "$run/stderr.txt") ||
    status=$?
  [ "$status" -eq 0 ] || Fail "$name: exit status $status; $(tail -n 5 "$run/stderr.txt")"
  grep -q 'cannot open file' "$run/stdout.txt" && Fail "$name: a data file could not be opened"
  local passes
  passes=$(wc -l < "$run/trace.jsonl" 2> /dev/null || echo 0)
  [ "$passes" -eq 5 ] || Fail "$name: $passes passes traced, not 5"
  [ -z "$(find "$run/cwd" "$run/home" -mindepth 1)" ] || Fail "$name: the game left files behind"
}

RunInstalled from-anywhere "$root/bin/velmora"

# The install moved as a whole: the program still finds its data beside it.
mkdir -p "$out/moved"
mv "$root" "$out/moved/prefix"
RunInstalled moved "$out/moved/prefix/bin/velmora"

# A lone copy of the program has no data beside it: VELMORA_DATA leads it there; without it the
# game runs where it is and cannot load its meshes (exit status 1).
mkdir -p "$out/lone"
cp "$out/moved/prefix/bin/velmora" "$out/lone/velmora"
RunInstalled lone-with-setting "$out/lone/velmora" VELMORA_DATA="$out/moved/prefix/share/velmora"
mkdir -p "$out/lone-without/cwd"
status=0
(cd "$out/lone-without/cwd" && VELMORA_FRAMES=5 "$out/lone/velmora" > ../stdout.txt 2> ../stderr.txt) ||
  status=$?
[ "$status" -eq 1 ] || Fail "lone copy without VELMORA_DATA: exit status $status, not 1"
grep -q 'cannot open file' "$out/lone-without/stdout.txt" ||
  Fail "lone copy without VELMORA_DATA found data it should not"

if [ "$failures" -ne 0 ]; then
  echo "$failures install checks failed; see $out" >&2
  exit 1
fi
echo "install checks passed"
