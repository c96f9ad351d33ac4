#!/usr/bin/env bash
# Builds the page into web/dist: index.html with the font list written in, its module, style
# and worker, the core as WebAssembly (compiled with Debian's emscripten in build/web, with the
# zlib and FreeType that set-up built), and copies of set-up's fonts, which the page fetches
# when they are chosen. Run scripts/setup.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian's emscripten runs its JavaScript tools with Debian's node modules, which a newer Node
# on the PATH does not look for by itself.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# Debian ships the system libraries prebuilt in a frozen cache; anything else emscripten wants
# to keep goes to a writable folder.
export EM_CACHE="${EM_CACHE:-/usr/share/emscripten/cache}"

# The zlib and FreeType the engine links, compiled to WebAssembly by set-up; nothing is
# downloaded here.
zlib="$(scripts/build-deps.sh --prefix zlib-wasm)"
if [[ ! -f "$zlib/lib/libz.a" ]]; then
  echo "build-web: no zlib for WebAssembly in $zlib; run scripts/setup.sh first" >&2
  exit 1
fi
freetype="$(scripts/build-deps.sh --prefix freetype-wasm)"
if [[ ! -f "$freetype/lib/libfreetype.a" ]]; then
  echo "build-web: no FreeType for WebAssembly in $freetype; run scripts/setup.sh first" >&2
  exit 1
fi

build=build/web
dist=web/dist
# Configured afresh when there is no configuration yet or it names another zlib or FreeType,
# whose paths CMake would otherwise keep.
if ! grep -qxF "ZLIB_ROOT:PATH=$zlib" "$build/CMakeCache.txt" 2>/dev/null ||
   ! grep -qxF "Freetype_ROOT:PATH=$freetype" "$build/CMakeCache.txt"; then
  rm -f "$build/CMakeCache.txt"
  emcmake cmake -S web -B "$build" -DCMAKE_BUILD_TYPE=Release -DZLIB_ROOT:PATH="$zlib" \
    -DFreetype_ROOT:PATH="$freetype" >/dev/null
fi
# Warnings as errors when the test run asks for them, whatever the configuration had.
cmake -S web -B "$build" -DTILEMO_WERROR="${TILEMO_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j 2

mkdir -p "$dist/fonts"
cp -u web/tilemo.js web/tilemo.css web/worker.js \
  "$build/tilemo_core.js" "$build/tilemo_core.wasm" "$dist/"
names=()
for font in font/*.bdf; do
  [[ -f "$font" ]] || continue
  cp -u "$font" "$dist/fonts/"
  names+=("$(basename "$font")")
done
# The list is written into the page itself, so the first art waits for no other request.
python3 - web/index.html "$dist/index.html" "${names[@]}" <<'EOF'
import html, sys
source, target, names = sys.argv[1], sys.argv[2], sys.argv[3:]
page = open(source, encoding="utf-8").read()
marker = "\n        <!-- the fonts: options written by scripts/build-web.sh -->"
assert marker in page, source + " has lost the place of the font list"
options = "".join(f'\n        <option value="{html.escape(name)}">{html.escape(name.rsplit(".", 1)[0])}</option>'
                  for name in names)
open(target, "w", encoding="utf-8").write(page.replace(marker, options))
EOF
echo "build-web: $dist ($(stat -c %s "$dist/tilemo_core.wasm") bytes of WebAssembly, ${#names[@]} fonts)"
