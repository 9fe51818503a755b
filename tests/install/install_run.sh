#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build with DESTDIR into OUTDIR/stage (prefix /usr, not the configured one, as a
# distribution's package does), checks what went where,
# then runs the installed game headless for a few passes: from an empty folder, after the whole
# install was moved, and as a lone copy of the program that only VELMORA_DATA leads to its data.
# Also checks the version in the manual page, the desktop entry and the metainfo, and runs
# appstreamcli and desktop-file-validate on what was installed where they are installed, and
# that the runtime and doc components install their own parts.
#   install_run.sh CMAKE BUILD DATA OUTDIR VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmake=$1
build=$2
data=$3
out=$4
version=$5
prefix=/usr
id=io.github.velmora.velmora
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
# The movie program lives with the programs, not with the data: share/ holds no programs.
[ -x "$root/libexec/velmora/movie" ] || Fail "libexec/velmora/movie is missing or not executable"
programs_in_share=$(find "$root/share" -type f -perm /111)
[ -z "$programs_in_share" ] || Fail "programs installed under share/: $programs_in_share"

desktop=$root/share/applications/$id.desktop
for line in '[Desktop Entry]' 'Type=Application' 'Name=Velmora' 'Exec=velmora' "Icon=$id" \
            'Terminal=false' "StartupWMClass=$id"; do
  grep -qxF "$line" "$desktop" || Fail "$id.desktop lacks the line $line"
done
grep -qE '^Categories=(.*;)?Game;' "$desktop" || Fail "$id.desktop is not in the Game category"
grep -qxF "X-Velmora-Version=$version" "$desktop" ||
  Fail "$id.desktop does not name version $version"
problems=$(desktop-file-validate "$desktop" 2>&1) || Fail "desktop-file-validate: $problems"
[ -z "$problems" ] || Fail "desktop-file-validate: $problems"

metainfo=$root/share/metainfo/$id.metainfo.xml
if [ ! -f "$metainfo" ]; then
  Fail "the AppStream metainfo is missing"
else
  grep -qF "<release version=\"$version\"" "$metainfo" ||
    Fail "the metainfo does not name version $version"
  grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    Fail "the metainfo does not launch $id.desktop"
  grep -qE '<developer id="[^"]+">' "$metainfo" && grep -qF '<name>' "$metainfo" ||
    Fail "the metainfo has no <developer> with an id and a name"
  grep -qF '<developer_name>' "$metainfo" && Fail "the metainfo still has <developer_name>"
  problems=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) ||
    Fail "appstreamcli validate: $problems"
  # --pedantic reports its hints and pedantic notes without failing: none may be left. AppStream
  # before 1.0 does not know the <developer> element yet (it knew only <developer_name>) and
  # says so in one hint; that hint alone is allowed there.
  appstream_version=$(appstreamcli --version | sed -n 's/^AppStream version: \([0-9]*\)\..*/\1/p')
  left=$(grep -E '^[IPWE]: ' <<< "$problems" || true)
  if [ "${appstream_version:-0}" -lt 1 ]; then left=$(grep -v 'unknown-tag developer$' <<< "$left" || true); fi
  [ -z "$left" ] || Fail "appstreamcli validate --pedantic: $problems"
fi

for doc in LICENSE README.md; do
  [ -f "$root/share/doc/velmora/$doc" ] || Fail "share/doc/velmora/$doc is missing"
done

# Each icon is a PNG of its folder's size: the signature, then the IHDR's width and height.
for size in 16 24 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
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
  grep -qF "$prefix/libexec/velmora/movie" "$manual" ||
    Fail "the manual page does not name the movie program"
  grep -qE "^\.TH VELMORA 6 .*\"Velmora $version\"" "$manual" ||
    Fail "the manual page does not name version $version"
  grep -q '@' "$manual" && Fail "the manual page has unreplaced placeholders"
  if command -v groff > /dev/null; then
    warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$manual" 2>&1)
    [ -z "$warnings" ] || Fail "groff warns about the manual page: $warnings"
  fi
fi

# The components install their own parts: the runtime has the game and no manual, the doc
# component the manual and the documents and no program.
for component in runtime doc; do
  DESTDIR=$out/component-$component "$cmake" --install "$build" --prefix "$prefix" \
    --component "$component" > "$out/install-$component.log"
done
component_root=$out/component-runtime$prefix
[ -x "$component_root/bin/velmora" ] || Fail "the runtime component has no bin/velmora"
[ -f "$component_root/share/applications/$id.desktop" ] ||
  Fail "the runtime component has no desktop entry"
[ -z "$(find "$component_root" -path '*/man6/*' -o -path '*/doc/velmora/*')" ] ||
  Fail "the runtime component installs documentation"
component_root=$out/component-doc$prefix
[ -f "$component_root/share/man/man6/velmora.6" ] || Fail "the doc component has no manual page"
[ -f "$component_root/share/doc/velmora/LICENSE" ] || Fail "the doc component has no LICENSE"
[ -z "$(find "$component_root" -type f -perm /111)" ] || Fail "the doc component installs programs"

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

# The menu's movie entry starts the installed movie program: it loads its content into the
# game's standard output after the game has, so the lines written double.
movie_run=$out/movie-entry
mkdir -p "$movie_run/cwd" "$movie_run/home"
(cd "$movie_run/cwd" && env HOME="$movie_run/home" VELMORA_FRAMES=60 \
   VELMORA_INPUT="$here/../app/movie_entry.input" "$root/bin/velmora" > "$movie_run/stdout.txt" \
   2> "$movie_run/stderr.txt") ||
  Fail "movie entry: the game failed; $(tail -n 5 "$movie_run/stderr.txt")"
alone=$(wc -l < "$out/from-anywhere/stdout.txt")
for waited in $(seq 1 120); do
  [ "$(wc -l < "$movie_run/stdout.txt")" -ge $((2 * alone)) ] && break
  sleep 1
done
lines=$(wc -l < "$movie_run/stdout.txt")
[ "$lines" -eq $((2 * alone)) ] ||
  Fail "movie entry: the installed movie program did not run ($lines lines, not $((2 * alone)))"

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
# ... and says once, on standard error, where it looked and what would lead it to its data.
no_data=$(grep -c 'no game data' "$out/lone-without/stderr.txt" || true)
[ "$no_data" -eq 1 ] ||
  Fail "lone copy without VELMORA_DATA: $no_data lines about missing data, not 1"
for named in "$out/lone-without/cwd" "$out/lone/../share/velmora" VELMORA_DATA; do
  grep -qF "$named" "$out/lone-without/stderr.txt" ||
    Fail "the missing-data line does not name $named"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures install checks failed; see $out" >&2
  exit 1
fi
echo "install checks passed"
