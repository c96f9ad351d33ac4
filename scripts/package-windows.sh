#!/usr/bin/env bash
# Makes the folder and the zip for Windows users from a finished Windows build:
#   build/dist/TilemoMaker/            TilemoMaker.exe, tilemo.exe (when built), font/, read-mes,
#                                      LICENSE.txt and licenses/ (what is linked in, the fonts')
#   build/dist/TilemoMaker-VERSION-win64.zip   (VERSION: the project's, from the build's version.h)
# Usage: scripts/package-windows.sh [windows build folder, default build/windows]
# DIST_DIR=<folder> puts both somewhere other than build/dist.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/windows}" && pwd)"
dist="${DIST_DIR:-$root/build/dist}"
name=TilemoMaker
folder="$dist/$name"

if [[ ! -f "$build/ui/TilemoMaker.exe" ]]; then
  echo "package-windows: $build/ui/TilemoMaker.exe is missing; build first (scripts/build.sh windows)" >&2
  exit 1
fi
# The version as CMake wrote it from project(): the one place it is kept.
version="$(sed -n 's/^#define TILEMO_VERSION_TEXT "\(.*\)"$/\1/p' "$build/version.h" 2>/dev/null)"
if [[ -z "$version" ]]; then
  echo "package-windows: $build/version.h gives no version; build first (scripts/build.sh windows)" >&2
  exit 1
fi
zipfile="$dist/$name-$version-win64.zip"
fonts=("$root"/font/*.bdf)
if [[ ! -f "${fonts[0]}" ]]; then
  echo "package-windows: no fonts in $root/font; run scripts/setup.sh first" >&2
  exit 1
fi

rm -rf "$folder" "$zipfile"
mkdir -p "$folder/font"
cp "$build/ui/TilemoMaker.exe" "$folder/"
if [[ -f "$build/cli/tilemo.exe" ]]; then
  cp "$build/cli/tilemo.exe" "$folder/"
else
  echo "package-windows: $build/cli/tilemo.exe not built; the package goes without it" >&2
fi
cp "${fonts[@]}" "$folder/font/"

# Windows editors want CR LF; Notepad of older systems reads UTF-8 only with a BOM. The
# read-mes say @VERSION@ where the version goes.
for readme in "$root"/res/readme/README-*.txt; do
  { printf '\xef\xbb\xbf'; sed "s/@VERSION@/$version/g; s/\r\$//; s/\$/\r/" "$readme"; } \
    > "$folder/$(basename "$readme")"
done

# Text for Windows users: CR LF line ends.
to_crlf() { sed 's/\r$//; s/$/\r/' "$1"; }
to_crlf "$root/LICENSE" > "$folder/LICENSE.txt"

# The notices of what the programs link in statically, as the installed Debian packages state
# them, each only when a packaged program really holds that code (its own strings show it).
mkdir -p "$folder/licenses"
exes=("$folder"/*.exe)
holds() { grep -aqE "$1" "${exes[@]}"; }
debian_copyright() {
  local file="/usr/share/doc/$1/copyright"
  if [[ ! -r "$file" ]]; then
    echo "package-windows: $file is missing; the notice cannot be taken from it (run scripts/setup.sh)" >&2
    exit 1
  fi
  printf '%s\n' "$file"
}
# mingw-w64's copyright file covers the whole source package: only the paragraphs of the C
# runtime (mingw-w64-crt, and the default "Files: *") and of winpthreads, and the licence
# texts they refer to, are of code in the programs.
mingw_runtime_paragraphs() {
  awk -v RS= -v ORS='\n\n' '
    NR == 1 { print; next }                       # the header: name and source
    !/^Files:/ { print; next }                    # a licence text that the paragraphs name
    { files = $0; sub(/\n[A-Z][a-zA-Z-]*:.*/, "", files)
      if (files ~ /^Files: +\*$/ || files ~ /mingw-w64-crt\/|mingw-w64-libraries\/winpthreads\//) print }
  ' "$1"
}
if ! holds 'Mingw-w64 runtime failure'; then
  echo "package-windows: the programs hold no mingw-w64 runtime; were they built with mingw-w64?" >&2
  exit 1
fi
{
  echo "The mingw-w64 C runtime and winpthreads, linked into the programs, as Debian's mingw-w64 package states their licences."
  echo
  mingw_runtime_paragraphs "$(debian_copyright mingw-w64-common)"
} | to_crlf /dev/stdin > "$folder/licenses/mingw-w64-runtime.txt"
holds 'winpthreads' || { echo "package-windows: winpthreads not found in the programs" >&2; exit 1; }
# libgcc and libstdc++ (-static-libgcc -static-libstdc++): GCC's runtime library exception.
to_crlf "$(debian_copyright gcc-mingw-w64-base)" > "$folder/licenses/gcc-runtime.txt"
# tilemo.exe reads outline fonts through FreeType and gzip through zlib.
if holds 'FreeType error'; then
  to_crlf "$(debian_copyright libfreetype6)" > "$folder/licenses/freetype.txt"
fi
if holds 'inflate [0-9.]+ Copyright'; then
  to_crlf "$(debian_copyright libz-mingw-w64)" > "$folder/licenses/zlib.txt"
fi

# Each bundled font's licence as Debian's xfonts-base, which they come from, states it: the
# package's own notice and the upstream paragraph of the font's source.
declare -A font_source=([jiskan16]=font-jis-misc [jiskan24]=font-jis-misc [k14]=font-misc-misc)
xfonts="$(debian_copyright xfonts-base)"
{
  echo "The fonts in the font folder were made from Debian's xfonts-base package (the X Window System's"
  echo "misc fonts), converted from PCF to BDF and otherwise unchanged. Their licences, as that"
  echo "package's copyright file states them:"
  echo
  sed -n '/^Debian copyright(s)\/licence(s):/,/^Upstream copyright(s)\/licence(s):/p' "$xfonts" | sed '$d'
  for font in "${fonts[@]}"; do
    base="$(basename "$font" .bdf)"
    source="${font_source[$base]:-}"
    if [[ -z "$source" ]]; then
      echo "package-windows: no licence known for font/$base.bdf; add its xfonts-base source here" >&2
      exit 1
    fi
    echo "$base.bdf ($source):"
    awk -v head="$source/COPYING:" '$0 == head { on = 1; next } on && /^[^ ]/ { exit } on' "$xfonts"
  done
} | to_crlf /dev/stdin > "$folder/licenses/fonts.txt"

# Readable by all whatever the umask or the modes the files came with (set-up once made the
# fonts 0600): 0644, the programs and folders 0755.
find "$folder" -type d -exec chmod 0755 {} +
find "$folder" -type f -exec chmod 0644 {} +
chmod 0755 "$folder"/*.exe

(cd "$dist" && zip -q -r -X "$(basename "$zipfile")" "$name")

# Checked in the zip itself, as a user's unzip will see it.
bad_modes="$(zipinfo "$zipfile" | awk '
  /^[d-]/ { want = ($1 ~ /^d/ || $NF ~ /\.exe$/) ? "rwxr-xr-x" : "rw-r--r--"
            if (substr($1, 2) != want) print "  " $1 " " $NF }')"
if [[ -n "$bad_modes" ]]; then
  echo "package-windows: files in the zip not readable by all as they should be:" >&2
  echo "$bad_modes" >&2
  exit 1
fi
echo "package-windows: $folder"
echo "package-windows: $zipfile"
