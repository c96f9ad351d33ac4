#!/usr/bin/env bash
# Makes the folder and the zip for Windows users from a finished Windows build:
#   build/dist/TilemoMaker/            TilemoMaker.exe, tilemo.exe (when built), font/, read-mes
#   build/dist/TilemoMaker-VERSION-win64.zip   (VERSION: the project's, from the build's version.h)
# Usage: scripts/package-windows.sh [windows build folder, default build/windows]
# DIST_DIR=<folder> puts both somewhere other than build/dist.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/windows}" && pwd)"
dist="${DIST_DIR:-$root/build/dist}"
name=TilemoMaker
folder="$dist/$name"

if [[ ! -f "$build/ui/TilemoMaker.exe" ]]; then
  echo "package-windows: $build/ui/TilemoMaker.exe is missing; build first (scripts/build.sh windows)" >&2
  exit 1
fi
# The version as CMake wrote it from project(): the one place it is kept.
version="$(sed -n 's/^#define TILEMO_VERSION_TEXT "\(.*\)"$/\1/p' "$build/version.h" 2>/dev/null)"
if [[ -z "$version" ]]; then
  echo "package-windows: $build/version.h gives no version; build first (scripts/build.sh windows)" >&2
  exit 1
fi
zipfile="$dist/$name-$version-win64.zip"
fonts=("$root"/font/*.bdf)
if [[ ! -f "${fonts[0]}" ]]; then
  echo "package-windows: no fonts in $root/font; run scripts/setup.sh first" >&2
  exit 1
fi

rm -rf "$folder" "$zipfile"
mkdir -p "$folder/font"
cp "$build/ui/TilemoMaker.exe" "$folder/"
if [[ -f "$build/cli/tilemo.exe" ]]; then
  cp "$build/cli/tilemo.exe" "$folder/"
else
  echo "package-windows: $build/cli/tilemo.exe not built; the package goes without it" >&2
fi
cp "${fonts[@]}" "$folder/font/"

# Windows editors want CR LF; Notepad of older systems reads UTF-8 only with a BOM. The
# read-mes say @VERSION@ where the version goes.
for readme in "$root"/res/readme/README-*.txt; do
  { printf '\xef\xbb\xbf'; sed "s/@VERSION@/$version/g; s/\r\$//; s/\$/\r/" "$readme"; } \
    > "$folder/$(basename "$readme")"
done

(cd "$dist" && zip -q -r -X "$(basename "$zipfile")" "$name")
echo "package-windows: $folder"
echo "package-windows: $zipfile"
