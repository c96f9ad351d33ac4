#!/usr/bin/env bash
# The page's figures as rows of the benchmark table: the size of what a first visit loads, and
# timings in Debian's headless Chromium (bench/web_bench.mjs). Builds web/dist first.
# Needs scripts/setup.sh (emscripten, Chromium, the test's node modules).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh >/dev/null
dist=web/dist
size() { python3 -c "import sys; print(f'{$1 / 1024:.0f} KiB')"; }
wasm=$(stat -c %s "$dist/tilemo_core.wasm")
wasm_gz=$(gzip -9c "$dist/tilemo_core.wasm" | wc -c)
page=$(cat "$dist"/index.html "$dist"/*.js "$dist"/*.css | wc -c)
page_gz=$(cat "$dist"/index.html "$dist"/*.js "$dist"/*.css | gzip -9c | wc -c)
font=$(stat -c %s "$dist/fonts/jiskan16.bdf")
font_gz=$(gzip -9c "$dist/fonts/jiskan16.bdf" | wc -c)
echo "| web: tilemo_core.wasm | $(size "$wasm") | $(size "$wasm_gz") gzipped | |"
echo "| web: page, module, worker, glue and style | $(size "$page") | $(size "$page_gz") gzipped | |"
echo "| web: first font, jiskan16.bdf (fetched when chosen) | $(size "$font") | $(size "$font_gz") gzipped | |"
node bench/web_bench.mjs "$dist" 7
