#!/usr/bin/env bash
# The page's figures as rows of the benchmark table: the size of what a first visit loads (and of
# the core for outline fonts, which it does not load), and timings in Debian's headless Chromium
# (bench/web_bench.mjs), on the local link and a throttled one. Builds web/dist first.
# Needs scripts/setup.sh (emscripten, Chromium, the test's node modules).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh >/dev/null
dist=web/dist
size() { python3 -c "import sys; print(f'{$1 / 1024:.0f} KiB')"; }
wasm=$(stat -c %s "$dist/tilemo_core.wasm")
wasm_gz=$(gzip -9c "$dist/tilemo_core.wasm" | wc -c)
# The outline core's glue comes with it, not with the page.
first_files=("$dist"/index.html "$dist"/*.css)
for file in "$dist"/*.js; do [[ "$file" == */tilemo_core_outline.js ]] || first_files+=("$file"); done
page=$(cat "${first_files[@]}" | wc -c)
page_gz=$(cat "${first_files[@]}" | gzip -9c | wc -c)
first_fonts=$(cat "$dist/fonts/jiskan16.pcf.gz" "$dist/fonts/8x16rk.pcf.gz" | wc -c)
wasm_br=$(stat -c %s "$dist/tilemo_core.wasm.br")
outline=$(stat -c %s "$dist/tilemo_core_outline.wasm")
outline_br=$(stat -c %s "$dist/tilemo_core_outline.wasm.br")
echo "| web: tilemo_core.wasm, the core for bitmap fonts (first visit) | $(size "$wasm") | $(size "$wasm_gz") gzipped, $(size "$wasm_br") as the build's brotli | |"
echo "| web: tilemo_core_outline.wasm, the core for every font (fetched for the first outline font) | $(size "$outline") | $(size "$outline_br") as the build's brotli | |"
echo "| web: page, modules, worker, glue and style | $(size "$page") | $(size "$page_gz") gzipped | |"
echo "| web: first font, jiskan16.pcf.gz and 8x16rk.pcf.gz (fetched when chosen) | $(size "$first_fonts") | as served | |"
if [[ -f font/jiskan16.bdf ]]; then
  echo "| web: the same font as set-up's jiskan16.bdf, served before | $(size "$(stat -c %s font/jiskan16.bdf)") | $(size "$(gzip -9c font/jiskan16.bdf | wc -c)") gzipped | |"
fi
# The throttled first visit, also as it was with set-up's BDF, when set-up made it, and as an
# earlier build served it when TILEMO_WEB_BEFORE names its web/dist.
bdf=
if [[ -f font/jiskan16.bdf ]]; then bdf=font/jiskan16.bdf; fi
node bench/web_bench.mjs "$dist" 7 $bdf
