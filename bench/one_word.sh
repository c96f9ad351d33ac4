#!/usr/bin/env bash
# One word with the default font, as a user runs it: from a folder without ./font and with no
# TILEMO_FONT_PATH, so that the fonts are the system's jiskan16.pcf.gz and its JIS X 0201
# partner 8x16rk.pcf.gz. Side by side with zcat of the default font (inflating it, which every
# run must do whole to check its sum: the floor of a run that reads it), with figlet drawing a
# word of its own when it is installed, and with an older build when one is named. Medians of
# interleaved rounds, so that all share whatever load the machine has.
# Usage: bench/one_word.sh TILEMO [OLDER_TILEMO]   (run from the repository)
set -euo pipefail
here="$PWD"
tilemo="$(realpath "$1")"
older="${2:+$(realpath "$2")}"
misc=/usr/share/fonts/X11/misc
if [[ ! -f $misc/jiskan16.pcf.gz ]]; then
  echo "| 14 one word, default font | not measured: xfonts-base is missing | | |"
  exit 0
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

commands=("[[\"$tilemo\", \"日本語\"]]" "[[\"$tilemo\", \"Hello\"]]" "[[\"zcat\", \"$misc/jiskan16.pcf.gz\"]]")
figlet=$(command -v figlet || true)
[[ -n $figlet ]] && commands+=("[[\"$figlet\", \"Hello\"]]")
[[ -n $older ]] && commands+=("[[\"$older\", \"日本語\"]]")
(cd / && env -u TILEMO_FONT_PATH -u TILEMO_FONT python3 "$here/bench/side_by_side.py" 300 "${commands[@]}") \
  >"$scratch/side.json"
python3 - "$scratch/side.json" "$figlet" "$older" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
figlet, older = sys.argv[2], sys.argv[3]
ms = lambda i: r[i]["wall"] * 1e3
cpu = lambda i: r[i]["processor"] * 1e3
zcat = ms(2)
rows = [("tilemo 日本語", 0), ("tilemo Hello (Latin from 8x16rk)", 1)]
for name, i in rows:
    line = f"| 14 one word, default font: {name} | {ms(i):.1f} ms | processor {cpu(i):.1f} ms | {ms(i) / zcat:.2f}× zcat"
    if i == 0 and older:
        j = 4 if figlet else 3
        line += f"; older build {ms(j):.1f} ms (processor {cpu(j):.1f} ms), {ms(i) / ms(j):.2f}× it"
    print(line + " |")
print(f"| 14 one word: zcat jiskan16.pcf.gz > /dev/null | {zcat:.1f} ms | processor {cpu(2):.1f} ms | |")
if figlet:
    print(f"| 14 one word: figlet Hello | {ms(3):.1f} ms | processor {cpu(3):.1f} ms | tilemo 日本語 {ms(0) / ms(3):.2f}× it |")
else:
    print("| 14 one word: figlet Hello | not measured: figlet is not installed | | |")
PY
