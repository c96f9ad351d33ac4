#!/usr/bin/env bash
# Builds the page into web/dist: index.html, its module, style and worker, the core as
# WebAssembly (compiled with Debian's emscripten in build/web), and copies of set-up's fonts
# with their list, fonts/fonts.json. Run scripts/setup.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian's emscripten runs its JavaScript tools with Debian's node modules, which a newer Node
# on the PATH does not look for by itself.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# Debian ships the system libraries prebuilt in a frozen cache; anything else emscripten wants
# to keep goes to a writable folder.
export EM_CACHE="${EM_CACHE:-/usr/share/emscripten/cache}"

build=build/web
dist=web/dist
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  emcmake cmake -S web -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j 2

mkdir -p "$dist/fonts"
cp -u web/index.html web/tilemo.js web/tilemo.css web/worker.js \
  "$build/tilemo_core.js" "$build/tilemo_core.wasm" "$dist/"
names=()
for font in font/*.bdf; do
  [[ -f "$font" ]] || continue
  cp -u "$font" "$dist/fonts/"
  names+=("$(basename "$font")")
done
python3 -c 'import json, sys; print(json.dumps(sys.argv[1:]))' "${names[@]}" >"$dist/fonts/fonts.json"
echo "build-web: $dist ($(stat -c %s "$dist/tilemo_core.wasm") bytes of WebAssembly, ${#names[@]} fonts)"
