#!/usr/bin/env bash
# Makes the README's pictures in docs/images/ again: the main window with art and the About box,
# taken by the window tests under the tests' Wine set-up (proportional MS UI Gothic, as on a
# Japanese Windows), and tilemo's art of a word as a terminal shows it. Run after
# scripts/build.sh all, whenever the window changes.
# Usage: scripts/make-screenshots.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
out="$root/build/screenshots"
images="$root/docs/images"
for file in build/windows/tests/ui/window_tests.exe build/windows/ui/TilemoMaker.exe build/native/cli/tilemo font/jiskan16.bdf; do
  [[ -f "$file" ]] || { echo "make-screenshots: $file is missing; run scripts/build.sh all first" >&2; exit 1; }
done
mkdir -p "$out" "$images"

# The window tests that take the pictures: they convert 日本語 in jiskan16 with # and . cells,
# and open the About box.
tests/ui/run-under-xvfb.sh ja_JP.UTF-8 "$out/wine" "$out" build/windows/tests/ui/window_tests.exe \
  build/windows/ui/TilemoMaker.exe \
  --gtest_filter=MainWindow.ArtColumnsLineUpInTheOutputPane:MainWindow.AboutBoxFromTheSystemMenu >/dev/null

# A few colours are enough for a dialog; the pictures stay a few tens of KB.
for name in main-window about-box; do
  convert "$out/$name.png" -strip +dither -colors 32 "PNG8:$images/$name.png"
done

# The terminal: the README's main command and what it prints, in a fixed-pitch Japanese font,
# a label a line (ImageMagick refuses one label of the whole art as too large).
font="$(fc-match -f '%{file}' 'IPAGothic')"
lines=(label:'$ tilemo 日本語')
while IFS= read -r line; do lines+=("label:$line"); done < <(build/native/cli/tilemo 日本語)
convert -background '#1e1e1e' -fill '#d0d0d0' -font "$font" -pointsize 12 "${lines[@]}" -append \
  -bordercolor '#1e1e1e' -border 12 -strip +dither -colors 16 "PNG8:$images/terminal.png"

# A picture as tilemo writes it, for the read-me's formats.
TILEMO_FONT_PATH="$root/font" build/native/cli/tilemo -f k14 --format png --scale 6 --trim --spacing 2 \
  --ink-color rainbow --blank-color white 日本語 >"$images/tilemo-png.png"

ls -l "$images"/*.png | awk '{printf "make-screenshots: %s (%d bytes)\n", $NF, $5}'
