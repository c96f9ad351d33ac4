#!/usr/bin/env bash
# Builds the page into web/dist: index.html with the font list written in, its modules, style
# and worker, the core as WebAssembly twice, for bitmap fonts and for every font (compiled with
# Debian's emscripten in build/web, with the zlib, FreeType, libpng and HarfBuzz that set-up
# built), and copies of Debian's bitmap fonts from xfonts-base and of its IPAGothic, each with
# its licence, which the page fetches when they are chosen; every file that compresses also as
# NAME.br and NAME.gz. Run scripts/setup.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian's emscripten runs its JavaScript tools with Debian's node modules, which a newer Node
# on the PATH does not look for by itself.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# Debian ships the system libraries prebuilt in a frozen cache; anything else emscripten wants
# to keep goes to a writable folder.
export EM_CACHE="${EM_CACHE:-/usr/share/emscripten/cache}"

# The zlib, FreeType, libpng and HarfBuzz the engine links, compiled to WebAssembly by set-up;
# nothing is downloaded here. build-deps.sh stops the build, saying so, where one is missing.
zlib="$(scripts/build-deps.sh --prefix zlib-wasm)"
freetype="$(scripts/build-deps.sh --prefix freetype-wasm)"
png="$(scripts/build-deps.sh --prefix libpng-wasm)"
harfbuzz="$(scripts/build-deps.sh --prefix harfbuzz-wasm)"

build=build/web
dist=web/dist
# Configured afresh when there is no configuration yet or it names another zlib, FreeType,
# libpng or HarfBuzz, whose paths CMake would otherwise keep.
if ! grep -qxF "ZLIB_ROOT:PATH=$zlib" "$build/CMakeCache.txt" 2>/dev/null ||
   ! grep -qxF "Freetype_ROOT:PATH=$freetype" "$build/CMakeCache.txt" ||
   ! grep -qxF "PNG_ROOT:PATH=$png" "$build/CMakeCache.txt" ||
   ! grep -qxF "harfbuzz_ROOT:PATH=$harfbuzz" "$build/CMakeCache.txt"; then
  rm -f "$build/CMakeCache.txt"
  emcmake cmake -S web -B "$build" -DCMAKE_BUILD_TYPE=Release -DZLIB_ROOT:PATH="$zlib" \
    -DFreetype_ROOT:PATH="$freetype" -DPNG_ROOT:PATH="$png" -Dharfbuzz_ROOT:PATH="$harfbuzz" >/dev/null
fi
# Warnings as errors when the test run asks for them, whatever the configuration had.
cmake -S web -B "$build" -DTILEMO_WERROR="${TILEMO_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j 2

mkdir -p "$dist/fonts"
# Every module of the page's, whichever tilemo.js imports, and both cores: the one for bitmap
# fonts the page loads first, and the one for every font its worker loads for an outline font.
cp -u web/*.js web/tilemo.css "$build/tilemo_core.js" "$build/tilemo_core.wasm" \
  "$build/tilemo_core_outline.js" "$build/tilemo_core_outline.wasm" "$dist/"
# Earlier builds served set-up's BDF copies; the page lists none of them now.
rm -f "$dist"/fonts/*.bdf

# The listed fonts: name (the page's and its links' name for it), label, then its files, each
# character drawn from the first file that has it, as tilemo -f A -f B draws. Each JIS X 0208
# font of xfonts-base goes with the JIS X 0201 font of its size, which holds the ASCII and
# half-width kana it lacks. They are served as Debian ships them, gzip-compressed PCF, a fifth
# of the size of the same fonts as BDF; a server that sends a .gz with Content-Encoding: gzip
# hands over plain PCF instead, which the core reads as well.
misc=/usr/share/fonts/X11/misc
xfonts_copyright=/usr/share/doc/xfonts-base/copyright
listed=(
  "jiskan16|jiskan16|jiskan16.pcf.gz 8x16rk.pcf.gz"
  "jiskan24|jiskan24|jiskan24.pcf.gz 12x24rk.pcf.gz"
  "k14|k14|k14.pcf.gz 7x14-JISX0201.1976-0.pcf.gz"
)
fonts=()
for entry in "${listed[@]}"; do
  IFS='|' read -r name label files <<<"$entry"
  present=yes
  for file in $files; do [[ -f "$misc/$file" ]] || present=; done
  [[ -n "$present" && -f "$xfonts_copyright" ]] || continue
  for file in $files; do cp -u "$misc/$file" "$dist/fonts/"; done
  fonts+=("$name|$label|$files|xfonts-base")
done
# The free outline font, from Debian's fonts-ipafont-gothic, listed after the bitmap fonts.
ipag=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
ipag_copyright=/usr/share/doc/fonts-ipafont-gothic/copyright
if [[ -f "$ipag" && -f "$ipag_copyright" ]]; then
  cp -u "$ipag" "$dist/fonts/"
  fonts+=("ipag|IPAGothic (IPAゴシック)|ipag.ttf|ipag")
fi
# The list is written into the page itself, so the first art waits for no other request.
python3 - web/index.html "$dist" "$xfonts_copyright" "$ipag_copyright" "${fonts[@]}" <<'EOF'
import html, os, sys
source, dist, xfonts_copyright, ipag_copyright = sys.argv[1:5]
fonts = [entry.split("|") for entry in sys.argv[5:]]
page = open(source, encoding="utf-8").read()
marker = "\n        <!-- the fonts: options written by scripts/build-web.sh -->"
assert marker in page, source + " has lost the place of the font list"
options = "".join(
    f'\n        <option value="{html.escape(name)}" data-files="'
    f'{html.escape(" ".join("fonts/" + file for file in files.split()))}">{html.escape(label)}</option>'
    for name, label, files, _ in fonts)
page = page.replace(marker, options)
marker = "\n      <!-- the fonts' licences: links written by scripts/build-web.sh -->"
assert marker in page, source + " has lost the place of the fonts' licences"
# Each licence as an HTML page rather than the text file, so that any static server shows it in
# UTF-8: a .txt goes out from many servers without a character set, and browsers do not guess
# UTF-8 for it. Both licences ask that they go with every copy, so the page links to them.
licences = {
    "xfonts-base": (xfonts_copyright, "xfonts-base-licence.html", "xfonts-base: copyright and licences", "en",
                    "jiskan16・jiskan24・k14 のライセンス", "xfonts-base\u2019s licences"),
    "ipag": (ipag_copyright, "ipag-licence.html", "IPAGothic: IPA Font License", "ja",
             "IPAゴシックのライセンス", "IPAGothic\u2019s licence"),
}
links = ""
for key in dict.fromkeys(licence for *_, licence in fonts):
    copyright, file, title, lang, japanese, english = licences[key]
    text = open(copyright, encoding="utf-8").read()
    open(os.path.join(dist, "fonts", file), "w", encoding="utf-8").write(
        f'<!doctype html>\n<html lang="{lang}">\n<meta charset="utf-8">\n'
        '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        f'<title>{html.escape(title)}</title>\n'
        f'<pre style="white-space: pre-wrap">{html.escape(text)}</pre>\n</html>\n')
    links += f'\n      <small><a href="fonts/{file}">{japanese} <span lang="en">{english}</span></a></small>'
page = page.replace(marker, links)
open(os.path.join(dist, "index.html"), "w", encoding="utf-8").write(page)
EOF
# Each file that compresses also as brotli and gzip beside it (NAME.br, NAME.gz), as static
# hosts serve them to browsers that take them (scripts/serve-web.sh does): the core and its glue
# are a third of their size, IPAGothic half. Made again only when the file changed. The fonts
# already gzip-compressed are served as they are.
command -v brotli >/dev/null || { echo "build-web: no brotli; run scripts/setup.sh first" >&2; exit 1; }
while IFS= read -r -d '' file; do
  [[ "$file.br" -nt "$file" ]] || brotli -q 11 -f -k -o "$file.br" "$file"
  [[ "$file.gz" -nt "$file" ]] || gzip -9 -n -c "$file" >"$file.gz"
done < <(find "$dist" -type f \( -name '*.html' -o -name '*.js' -o -name '*.css' -o -name '*.wasm' -o -name '*.ttf' \) -print0)
echo "build-web: $dist ($(stat -c %s "$dist/tilemo_core.wasm") bytes of WebAssembly, $(stat -c %s "$dist/tilemo_core.wasm.br") as brotli," \
  "and $(stat -c %s "$dist/tilemo_core_outline.wasm") for outline fonts, $(stat -c %s "$dist/tilemo_core_outline.wasm.br") as brotli; ${#fonts[@]} fonts)"
