#!/usr/bin/env bash
# Builds the Windows programs and opens TilemoMaker.exe under Wine on this Linux desktop, in a
# folder that holds the real fonts (build/run-windows, with font/ beside the program).
# Usage: scripts/run-windows.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ -z "${DISPLAY:-}" ]]; then
  echo "run-windows: no display (DISPLAY is not set). Run this from a desktop session, or start" >&2
  echo "run-windows: a virtual one first, e.g.  Xvfb :99 &  export DISPLAY=:99" >&2
  exit 1
fi
"$root/scripts/build.sh" windows
fonts=("$root"/font/*.bdf)
if [[ ! -f "${fonts[0]}" ]]; then
  echo "run-windows: no fonts in $root/font; run scripts/setup.sh first" >&2
  exit 1
fi
# The program lists font/*.bdf under its current folder.
place="$root/build/run-windows"
mkdir -p "$place/font"
cp "${fonts[@]}" "$place/font/"
cd "$place"
# A Japanese locale lets Wine pick fonts that show the Japanese labels; wine-run.sh gives the
# prefix a Japanese Windows's fonts (MS UI Gothic proportional, MS Gothic fixed-pitch).
export LANG="${TILEMO_LANG:-ja_JP.UTF-8}"
exec "$root/scripts/wine-run.sh" "$root/build/windows/ui/TilemoMaker.exe"
