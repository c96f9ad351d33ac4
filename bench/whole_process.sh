#!/usr/bin/env bash
# Whole tilemo processes drawing one line of 100,000 characters (35 different kana and kanji)
# from jiskan24 to /dev/null, each against the floor of writing as many bytes: `head -c N
# /dev/zero`, timed side by side in the same run (hyperfine, medians). Prints table rows.
# Usage: bench/whole_process.sh TILEMO [BASELINE_TILEMO]
#   BASELINE_TILEMO: an older build, measured beside it for a before-and-after ratio.
# Output goes to /dev/null: hyperfine discards it.
set -euo pipefail
tilemo="$1"
baseline="${2:-}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

python3 - "$scratch/text.txt" <<'PY'
import random, sys
random.seed(20261216)
chars = "あいうえおかきくけこさしすせそたちつてと日本語漢字東京大阪名古屋横浜神戸福岡札幌"
open(sys.argv[1], "w", encoding="utf-8").write("".join(random.choice(chars) for _ in range(100000)) + "\n")
PY
iconv -f UTF-8 -t CP932 "$scratch/text.txt" >"$scratch/text.sjis"

# name | input | arguments
cases=(
  "default mode, cells ■ □|text.txt|-f jiskan24.bdf"
  "--sjis, cells ■ □|text.sjis|--sjis -f jiskan24.bdf"
  "default mode, cells # .|text.txt|-f jiskan24.bdf --fg # --bg ."
  "default mode, 20-byte cells|text.txt|-f jiskan24.bdf --fg ####################  --bg ...................."
  "default mode, --wrap 40|text.txt|-f jiskan24.bdf --wrap 40"
)
if "$tilemo" --help 2>&1 | grep -q -- '--width'; then
  cases+=("default mode, --width 200|text.txt|-f jiskan24.bdf --width 200")
fi

row() {  # name, program, input, arguments...
  local name="$1" program="$2" input="$3"
  shift 3
  local bytes
  bytes=$("$program" "$@" <"$scratch/$input" | wc -c)
  # Through the shell, whose start hyperfine measures and takes off, for the redirection; the
  # words are quoted for it ("#" would start a comment).
  local command
  printf -v command '%q ' "$program" "$@"
  hyperfine --warmup 1 --runs 5 --export-json "$scratch/h.json" \
    "$command<$scratch/$input" "head -c $bytes /dev/zero" >/dev/null 2>&1
  /usr/bin/time -f '%M' -o "$scratch/rss" "$program" "$@" <"$scratch/$input" >/dev/null
  python3 - "$scratch/h.json" "$name" "$bytes" "$(tail -1 "$scratch/rss")" <<'PY'
import json, sys
tool, floor = json.load(open(sys.argv[1]))["results"]
name, size, rss = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
print(f"| 8 whole process, 100,000 characters, {name} | {tool['median']*1e3:.0f} ms | "
      f"{size:,} bytes; floor head -c {floor['median']*1e3:.0f} ms; peak {rss/1024:.1f} MiB | "
      f"{tool['median']/floor['median']:.2f}× the floor (target ≤ 2×); memory target ≤ 16 MiB |")
PY
}

for entry in "${cases[@]}"; do
  IFS='|' read -r name input args <<<"$entry"
  # shellcheck disable=SC2086  # the arguments are words
  row "$name" "$tilemo" "$input" $args
  # A baseline that does not know an option (wrong usage: status 2) has no figure for it.
  known=0
  # shellcheck disable=SC2086
  [[ -n "$baseline" ]] && { "$baseline" $args あ </dev/null >/dev/null 2>&1 || known=$?; }
  if [[ -n "$baseline" && "$known" != 2 ]]; then
    # shellcheck disable=SC2086
    row "$name, before (the build given as baseline)" "$baseline" "$input" $args
  fi
done
