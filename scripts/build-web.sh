#!/usr/bin/env bash
# Builds the page into web/dist: index.html with the font list written in, its module, style
# and worker, the core as WebAssembly (compiled with Debian's emscripten in build/web, with the
# zlib and FreeType that set-up built), and copies of set-up's fonts and of Debian's IPAGothic
# with its licence, which the page fetches when they are chosen. Run scripts/setup.sh first.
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
cp -u web/tilemo.js web/tilemo.css web/worker.js web/core_memory.js web/art_label.js web/composition.js \
  "$build/tilemo_core.js" "$build/tilemo_core.wasm" "$dist/"
names=()
for font in font/*.bdf; do
  [[ -f "$font" ]] || continue
  cp -u "$font" "$dist/fonts/"
  names+=("$(basename "$font")")
done
# The free outline font, from Debian's fonts-ipafont-gothic, listed after the bitmap fonts; its
# licence asks that the licence goes with every copy, so the page links to it.
ipag=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
ipag_copyright=/usr/share/doc/fonts-ipafont-gothic/copyright
if [[ -f "$ipag" && -f "$ipag_copyright" ]]; then
  cp -u "$ipag" "$dist/fonts/"
  names+=(ipag.ttf)
else
  ipag_copyright=
fi
# The list is written into the page itself, so the first art waits for no other request.
python3 - web/index.html "$dist" "$ipag_copyright" "${names[@]}" <<'EOF'
import html, os, sys
source, dist, ipag_copyright, names = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
labels = {"ipag.ttf": "IPAGothic (IPAゴシック)"}
page = open(source, encoding="utf-8").read()
marker = "\n        <!-- the fonts: options written by scripts/build-web.sh -->"
assert marker in page, source + " has lost the place of the font list"
options = "".join(f'\n        <option value="{html.escape(name)}">'
                  f'{html.escape(labels.get(name, name.rsplit(".", 1)[0]))}</option>' for name in names)
page = page.replace(marker, options)
marker = "\n      <!-- the fonts' licences: links written by scripts/build-web.sh -->"
assert marker in page, source + " has lost the place of the fonts' licences"
links = ""
if ipag_copyright:
    # An HTML page rather than the text file, so that any static server shows its Japanese in
    # UTF-8: a .txt goes out from many servers without a character set, and browsers do not
    # guess UTF-8 for it.
    licence = open(ipag_copyright, encoding="utf-8").read()
    open(os.path.join(dist, "fonts", "ipag-licence.html"), "w", encoding="utf-8").write(
        '<!doctype html>\n<html lang="ja">\n<meta charset="utf-8">\n'
        '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        '<title>IPAGothic: IPA Font License</title>\n'
        f'<pre style="white-space: pre-wrap">{html.escape(licence)}</pre>\n</html>\n')
    links = ('\n      <small><a href="fonts/ipag-licence.html">IPAゴシックのライセンス'
             ' <span lang="en">IPAGothic\u2019s licence</span></a></small>')
page = page.replace(marker, links)
open(os.path.join(dist, "index.html"), "w", encoding="utf-8").write(page)
EOF
echo "build-web: $dist ($(stat -c %s "$dist/tilemo_core.wasm") bytes of WebAssembly, ${#names[@]} fonts)"
