#!/usr/bin/env bash
# The pixel stage's figures: shapes of huge glyphs in bounded memory, --trim against plain art,
# and the three runs that sit near their floors (one word, 2,000 short lines, 100,000 characters
# in one line), each timed side by side with an older build when one is named.
# Usage: bench/pixel_stage.sh TILEMO [OLDER_TILEMO]   (run from the repository, fonts made)
set -euo pipefail
tilemo="$1"
older="${2:-}"
ipag=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export TILEMO_FONT_PATH="$PWD/font"

# Peak resident memory in MiB and wall seconds of one run, its art thrown away.
peak() {
  /usr/bin/time -f '%M %e' -o "$scratch/rss" "$@" >/dev/null 2>&1 || true
  read -r kib seconds <"$scratch/rss"
  printf '%.1f MiB, %.1f s' "$(python3 -c "print($kib / 1024)")" "$seconds"
}

if [[ -f $ipag ]]; then
  # Case 11: IPAGothic at 1000 pixels, each shape; an older build holds whole blocks of pixels,
  # so it is given a tenth of the text.
  text400="$(python3 -c "print('あ漢' * 200, end='')")"
  text40="$(python3 -c "print('あ漢' * 20, end='')")"
  for shape in "--trim" "--pack braille" "--vertical"; do
    # shellcheck disable=SC2086
    line="| 11 IPAGothic --size 1000 --width 0 $shape, 400 characters | $(peak "$tilemo" -f "$ipag" --size 1000 --width 0 $shape "$text400") | 40: $(peak "$tilemo" -f "$ipag" --size 1000 --width 0 $shape "$text40")"
    # shellcheck disable=SC2086
    [[ -n $older ]] && line+="; older build, 40: $(peak "$older" -f "$ipag" --size 1000 --width 0 $shape "$text40")"
    echo "$line | target ≤ 64 MiB |"
  done
  # Case 12: 10,000 characters at 100 pixels into a file, trimmed and not.
  python3 -c "print('日本語のテキスト' * 1250)" >"$scratch/10k.txt"
  for build in "$tilemo" $older; do
    which=$([[ $build == "$tilemo" ]] && echo "this build" || echo "older build")
    plain="$(peak "$build" -f "$ipag" --size 100 --width 0 "$(cat "$scratch/10k.txt")")"
    trimmed="$(peak "$build" -f "$ipag" --size 100 --width 0 --trim "$(cat "$scratch/10k.txt")")"
    echo "| 12 $which: 10,000 characters, IPAGothic 100 px, --trim | $trimmed | without --trim $plain | target ≤ 2× |"
  done
fi

python3 -c "print('日本語のテキスト' * 12500)" >"$scratch/long.txt"

# Case 15: 100,000 characters (jiskan16) written as each format into a file: time and peak
# memory against the text art's.
for format in text svg png; do
  "$tilemo" --format "$format" 日 >"$scratch/probe" 2>/dev/null || continue
  /usr/bin/time -f '%M %e' -o "$scratch/rss" "$tilemo" --width 0 --format "$format" <"$scratch/long.txt" >"$scratch/art.$format" 2>/dev/null || true
  read -r kib seconds <"$scratch/rss"
  size=$(stat -c %s "$scratch/art.$format")
  echo "| 15 100,000 characters as $format | $seconds s | $(python3 -c "print(f'{$kib / 1024:.1f} MiB peak, {$size / 1048576:.0f} MiB written')") | |"
done

# Case 13: the runs near their floors, this build and the older one in turn, medians.
python3 -c "print('日本語です\n' * 2000, end='')" >"$scratch/lines.txt"
commands=()
for build in "$tilemo" $older; do
  commands+=("[[\"$build\", \"日本語\"]]" "[[\"<\", \"$scratch/lines.txt\"], [\"$build\"]]"
             "[[\"<\", \"$scratch/long.txt\"], [\"$build\", \"--width\", \"0\"]]")
done
python3 bench/side_by_side.py 40 "${commands[@]}" >"$scratch/side.json"
python3 - "$scratch/side.json" "$([[ -n $older ]] && echo yes)" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
names = ["one word, 日本語", "2,000 lines × 5 characters", "100,000 characters in one line"]
for i, name in enumerate(names):
    now = r[i]["wall"] * 1e3
    line = f"| 13 {name} | {now:.1f} ms | processor {r[i]['processor'] * 1e3:.1f} ms"
    if sys.argv[2]:
        before = r[i + 3]["wall"] * 1e3
        line += f"; older build {before:.1f} ms | {now / before:.2f}× the older build (target ≤ 1.05×) |"
    else:
        line += " | |"
    print(line)
PY
