#!/usr/bin/env bash
# Builds the benchmark and tilemo in Release mode (build/bench) and prints one table of
# figures, timed on the real fonts in font/ (made by scripts/setup.sh). Nothing here fails on
# a slow figure: the table is the result.
# Usage: scripts/bench.sh [--quick]   (--quick leaves out the callgrind and memory runs)
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
[[ "${1:-}" == --quick ]] && quick=true

for font in font/jiskan16.bdf font/jiskan24.bdf font/k14.bdf; do
  [[ -f "$font" ]] || { echo "missing $font: run scripts/setup.sh first" >&2; exit 1; }
done

# figlet, only to time a word beside it (case 14): installed here when it is missing and this
# runs as root; the benchmark goes on without it.
if ! command -v figlet >/dev/null && [[ $(id -u) == 0 ]] && command -v apt-get >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends figlet >/dev/null 2>&1 || true
fi

build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTILEMO_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target tilemo_bench >/dev/null
have_tilemo=false
if cmake --build "$build" -j 2 --target tilemo >/dev/null 2>&1; then have_tilemo=true; fi
bench="$build/bench/tilemo_bench"
tilemo="$build/cli/tilemo"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

echo "Tilemo Maker benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "Cases 1-3: median processor time of repeated renders in one process; 4: median wall time of"
echo "whole processes (hyperfine); 5: instructions counted by callgrind; 6: peak resident memory."
echo
echo "| Case | Median | Per unit | Ratio, target |"
echo "|---|---|---|---|"

# Cases 1 to 3: the engine in this process, medians of repeated renders.
"$bench"

# Case 4: the whole process for one word against wc -l on the same font.
if $have_tilemo && command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 20 --min-runs 300 --export-json "$scratch/h.json" \
    "$tilemo -f jiskan24.bdf 日本語" "wc -l font/jiskan24.bdf" >/dev/null 2>&1
  python3 - "$scratch/h.json" <<'EOF'
import json, sys
tool, wc = json.load(open(sys.argv[1]))["results"]
# Wall time is the target; the processor time (user + system, a mean) is steadier on a busy machine.
cpu = lambda r: (r['user'] + r['system']) * 1e3
print(f"| 4 whole process: tilemo -f jiskan24.bdf 日本語 | {tool['median']*1e3:.3f} ms | "
      f"{len(tool['times'])} runs; processor {cpu(tool):.2f} ms | "
      f"{tool['median']/wc['median']:.2f}× wc -l (target ≤ 3×); processor {cpu(tool)/cpu(wc):.2f}× |")
print(f"| 4 whole process: wc -l font/jiskan24.bdf | {wc['median']*1e3:.3f} ms | "
      f"{len(wc['times'])} runs; processor {cpu(wc):.2f} ms |  |")
EOF
else
  echo "| 4 whole process | not measured: tilemo or hyperfine missing | | |"
fi

if ! $quick; then
  # Case 5: instructions per font byte of case 1, counted by callgrind (repeatable).
  if command -v valgrind >/dev/null; then
    size=$(stat -c %s font/jiskan24.bdf)
    valgrind --tool=callgrind --callgrind-out-file="$scratch/render.out" \
      '--toggle-collect=tilemo::DrawArt(*' "$bench" --full-scan-once >/dev/null 2>&1
    valgrind --tool=callgrind --callgrind-out-file="$scratch/process.out" \
      "$bench" --full-scan-once >/dev/null 2>&1
    render=$(grep -m1 '^totals:' "$scratch/render.out" | awk '{print $2}')
    process=$(grep -m1 '^totals:' "$scratch/process.out" | awk '{print $2}')
    python3 -c "print(f'| 5 instructions, the render of case 1 | {$render:,} | {$render/$size:.3f} per font byte | target ≤ 2 per font byte |')"
    python3 -c "print(f'| 5 instructions, whole process of case 1 | {$process:,} | {$process/$size:.3f} per font byte | start-up included |')"
    # The same count for case 2: the instructions per character stay flat when every stage is
    # linear in the text, whatever else runs on the machine.
    for n in 100 10000 100000; do
      valgrind --tool=callgrind --callgrind-out-file="$scratch/prose$n.out" \
        '--toggle-collect=tilemo::DrawArt(*' "$bench" --prose-once $n >/dev/null 2>&1
      count=$(grep -m1 '^totals:' "$scratch/prose$n.out" | awk '{print $2}')
      python3 -c "print(f'| 5 instructions, prose, {$n:,} characters | {$count:,} | {$count/$n:,.0f} per character | |')"
    done
    for n in 500 2000; do
      valgrind --tool=callgrind --callgrind-out-file="$scratch/distinct$n.out" \
        '--toggle-collect=tilemo::DrawArt(*' "$bench" --distinct-once $n >/dev/null 2>&1
      count=$(grep -m1 '^totals:' "$scratch/distinct$n.out" | awk '{print $2}')
      python3 -c "print(f'| 5 instructions, {$n:,} different kanji | {$count:,} | {$count/$n:,.0f} per character | |')"
    done
  fi

  # Case 6: peak resident memory of tilemo drawing 100,000 characters against the art's size:
  # the art streams out, so the peak must not grow with it.
  if $have_tilemo; then
    "$bench" --text 100000 >"$scratch/text.txt"
    /usr/bin/time -f '%M' -o "$scratch/rss" "$tilemo" -f jiskan24.bdf --sjis \
      <"$scratch/text.txt" >"$scratch/art.txt"
    rss=$(( $(tail -1 "$scratch/rss") * 1024 ))
    art=$(stat -c %s "$scratch/art.txt")
    python3 -c "print(f'| 6 peak memory: tilemo, 100,000 characters, jiskan24 | {$rss/1048576:.1f} MiB | art {$art/1048576:.1f} MiB | {$rss/$art:.3f}× the art; target ≤ 16 MiB |')"
  fi

  # Case 8: whole processes on 100,000 characters against the floor of writing the same bytes;
  # TILEMO_BASELINE names an older build to measure beside it.
  if $have_tilemo && command -v hyperfine >/dev/null; then
    bench/whole_process.sh "$tilemo" "${TILEMO_BASELINE:-}"
  fi
fi

# Case 9: many short lines from one run, whole process against the floor of reading the font
# once and writing the same bytes; peak memory for ten times the lines.
misc=/usr/share/fonts/X11/misc
if $have_tilemo && command -v hyperfine >/dev/null && [[ -f $misc/jiskan16.pcf.gz && -f $misc/unifont.pcf.gz ]]; then
  python3 -c "print('日本語です\n' * 2000, end='')" >"$scratch/lines.txt"
  python3 -c "print('日本語です\n' * 20000, end='')" >"$scratch/lines20k.txt"
  python3 -c "print('Hello 世界\n' * 500, end='')" >"$scratch/hello.txt"
  # From / with no font path: the default font is the system's jiskan16.pcf.gz.
  tool="$PWD/$tilemo"
  lines=$(cd / && env -u TILEMO_FONT_PATH "$tool" <"$scratch/lines.txt" | wc -c)
  hello=$("$tilemo" -f $misc/unifont.pcf.gz <"$scratch/hello.txt" 2>/dev/null | wc -c)
  (cd / && env -u TILEMO_FONT_PATH hyperfine -N --warmup 3 --runs 40 --export-json "$scratch/h9.json" \
    "sh -c '$tool < $scratch/lines.txt > /dev/null'" \
    "sh -c 'zcat $misc/jiskan16.pcf.gz > /dev/null; head -c $lines /dev/zero > /dev/null'" \
    "sh -c '$tool -f $misc/unifont.pcf.gz < $scratch/hello.txt > /dev/null 2>&1'" \
    "sh -c 'zcat $misc/unifont.pcf.gz > /dev/null; head -c $hello /dev/zero > /dev/null'" >/dev/null 2>&1)
  python3 - "$scratch/h9.json" "$lines" "$hello" <<'EOF2'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
for (tool, floor), what, size in (((0, 1), "2,000 lines × 5 characters, default font (jiskan16.pcf.gz)", sys.argv[2]),
                                  ((2, 3), "500 lines of Hello 世界, -f unifont", sys.argv[3])):
    t, f = r[tool]["median"] * 1e3, r[floor]["median"] * 1e3
    print(f"| 9 {what}, {int(size):,} bytes | {t:.1f} ms | floor {f:.1f} ms | {t / f:.2f}× (target ≤ 2×) |")
EOF2
  for text in lines lines20k; do
    (cd / && env -u TILEMO_FONT_PATH /usr/bin/time -f '%M' -o "$scratch/rss" "$tool" <"$scratch/$text.txt" >/dev/null)
    echo "| 9 peak memory: $text, default font | $(( $(tail -1 "$scratch/rss") / 1024 )) MiB | | flat in the number of lines |"
  done
fi

# Case 7: drawing by encoding (glyphs found by their encoding, the fonts' metrics). In one process
# against the named path; whole processes against the named path (--sjis), zcat | wc -c and
# wc -l, side by side; peak memory for a short and a long text, and for a small and a large PCF.
cmake --build "$build" -j 2 --target encoded_bench >/dev/null
encoded="$build/bench/encoded_bench"
misc=/usr/share/fonts/X11/misc
if [[ -f $misc/jiskan24.pcf.gz ]]; then
  zcat $misc/jiskan24.pcf.gz >"$scratch/jiskan24.pcf"
  "$encoded" --pcf "$scratch/jiskan24.pcf"
  printf '日本語\n' >"$scratch/word.txt"
  iconv -f UTF-8 -t CP932 "$scratch/word.txt" >"$scratch/word.sjis"
  python3 -c "print('日本語' * 33334)" >"$scratch/long.txt"
  # The whole processes are tilemo's default mode once it draws by encoding (it then reads a
  # PCF); before that, the benchmark's --draw, which draws as that mode will.
  drawer=encoded_bench
  if $have_tilemo && "$tilemo" -f "$scratch/jiskan24.pcf" 日本語 >/dev/null 2>&1; then drawer=tilemo; fi
  python3 bench/encoded_process.py "$drawer" "$($have_tilemo && echo "$tilemo")" "$encoded" "$scratch"
  for run in "jiskan24.bdf, 3:font/jiskan24.bdf:word.txt:1" "jiskan24.bdf, 100,002:font/jiskan24.bdf:long.txt:33334" \
             "k14.pcf.gz, 3:$misc/k14.pcf.gz:word.txt:1" "unifont.pcf.gz, 3:$misc/unifont.pcf.gz:word.txt:1" \
             "unifont.pcf.gz, 100,002:$misc/unifont.pcf.gz:long.txt:33334"; do
    IFS=: read -r what font text repeat <<<"$run"
    if [[ $drawer == tilemo ]]; then
      /usr/bin/time -f '%M' -o "$scratch/rss" "$tilemo" -f "$font" <"$scratch/$text" >/dev/null
    else
      /usr/bin/time -f '%M' -o "$scratch/rss" "$encoded" --draw "$font" 日本語 "$repeat"
    fi
    echo "| 7 peak memory: $drawer, $what characters | $(( $(tail -1 "$scratch/rss") / 1024 )) MiB | art not kept | |"
  done
fi

# Case 7, a hostile compressed font: jiskan16.pcf.gz whose deflate stream begins with 2 million
# empty blocks (bench/empty_blocks_gzip.py, 2.7 MB, made here and never kept). Drawing a word
# from it, and --list-fonts over a folder of ten copies against the listing without that folder;
# zcat of the same file for scale (gzip's own inflater).
if $have_tilemo && command -v hyperfine >/dev/null && [[ -f $misc/jiskan16.pcf.gz ]]; then
  mkdir "$scratch/empty-blocks" "$scratch/no-fonts"
  python3 bench/empty_blocks_gzip.py $misc/jiskan16.pcf.gz 2000000 "$scratch/empty-blocks/e0.pcf.gz"
  for i in 1 2 3 4 5 6 7 8 9; do cp "$scratch/empty-blocks/e0.pcf.gz" "$scratch/empty-blocks/e$i.pcf.gz"; done
  (cd "$scratch/no-fonts" && hyperfine -N --warmup 2 --runs 10 --export-json "$scratch/h7e.json" \
    "$tilemo -f ../empty-blocks/e0.pcf.gz 日本語" \
    "env TILEMO_FONT_PATH=../empty-blocks $tilemo --list-fonts" \
    "env TILEMO_FONT_PATH=. $tilemo --list-fonts" \
    "zcat ../empty-blocks/e0.pcf.gz" >/dev/null 2>&1)
  python3 - "$scratch/h7e.json" <<'EOF'
import json, sys
ms = [r["median"] * 1000 for r in json.load(open(sys.argv[1]))["results"]]
print(f"| 7 2 million empty deflate blocks: one word from the file | {ms[0]:.1f} ms | 10 runs | zcat of it {ms[3]:.0f} ms |")
print(f"| 7 2 million empty deflate blocks: --list-fonts, ten such files on the path | {ms[1]:.1f} ms | "
      f"without them {ms[2]:.1f} ms | {(ms[1] - ms[2]) / 10:.1f} ms a file |")
EOF
fi

# Case 10: outline fonts. 2,000 characters of prose at 32 px from IPAGothic named by its path,
# and one word from DroidSansFallbackFull (a 4 MB face), whole processes side by side with a
# plain C program that opens the face with FreeType, renders every character in turn and prints
# the same art (bench/outline_reference.c); the art is compared first.
ipag=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
droid=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
cmake --build "$build" -j 2 --target outline_reference >/dev/null
reference="$build/bench/outline_reference"
if $have_tilemo && command -v hyperfine >/dev/null && [[ -f $ipag && -f $droid ]] &&
   "$tilemo" -f "$ipag" --size 32 あ >/dev/null 2>&1; then
  prose="$(python3 -c "
import re, sys
text = re.search(r'kProse =(.*?);', open('bench/prose.h', encoding='utf-8').read(), re.S).group(1)
prose = ''.join(re.findall(r'\"(.*?)\"', text))
print((prose * 10)[:2000])")"
  for run in "$ipag:32:$prose" "$droid:16:日本語"; do
    IFS=: read -r font size text <<<"$run"
    if ! cmp -s <("$tilemo" -f "$font" --size "$size" --width 0 "$text") <("$reference" "$font" "$size" "$text"); then
      echo "| 10 $(basename "$font"): tilemo's art differs from FreeType's | | | |"
    fi
  done
  hyperfine -N --warmup 3 --runs 30 --export-json "$scratch/h10.json" \
    "$tilemo -f $ipag --size 32 --width 0 $prose" "$reference $ipag 32 $prose" \
    "$tilemo -f $droid --size 16 --width 0 日本語" "$reference $droid 16 日本語" >/dev/null 2>&1
  python3 - "$scratch/h10.json" <<'EOF10'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
for (tool, floor), what, target in (((0, 1), "2,000 characters of prose, IPAGothic 32 px", "≤ 1.0×"),
                                    ((2, 3), "日本語, DroidSansFallbackFull 16 px", "< 1.5×")):
    t, f = r[tool]["median"] * 1e3, r[floor]["median"] * 1e3
    print(f"| 10 {what} | {t:.1f} ms | FreeType alone {f:.1f} ms | {t / f:.2f}× (target {target}) |")
EOF10
fi

# Case 14: one word with the default font from any folder, side by side with zcat of that font
# and with figlet; TILEMO_BASELINE names an older build to time beside it.
if $have_tilemo; then
  bash bench/one_word.sh "$tilemo" "${TILEMO_BASELINE:-}"
fi

# Cases 11-13 and 15: the pixel stage: shapes of glyphs 1000 pixels tall in bounded memory, --trim
# against plain art, the runs near their floors and the formats; TILEMO_BASELINE names an older build to
# time beside this one.
if $have_tilemo; then
  bash bench/pixel_stage.sh "$tilemo" "${TILEMO_BASELINE:-}"
fi

# Case 16: -f FAMILY against fontconfig's own lookup plus the run by path.
if $have_tilemo; then
  bash bench/family_lookup.sh "$tilemo"
fi

# The page: the WebAssembly's size, the time to first art and 2,000 characters in Chromium.
bash scripts/bench-web.sh
