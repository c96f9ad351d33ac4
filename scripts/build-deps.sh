#!/usr/bin/env bash
# The libraries that the cross builds link and Debian does not ship for their targets, built from
# Debian's source packages of the libraries the native build uses, unchanged, into folders
# outside the clone that later runs and clones reuse:
#   zlib-wasm         zlib for the page's core, with Debian's emscripten (emscripten's own zlib
#                     would be downloaded while the page builds; this one never is)
#   freetype-wasm     FreeType for the page's core, with Debian's emscripten
#   freetype-mingw64  FreeType for the Windows programs, with cmake/mingw-w64.cmake
# Both FreeTypes are static and built with the same options (cmake/freetype-options.cmake).
# Usage: scripts/build-deps.sh               (as root; builds only what is not there yet)
#        scripts/build-deps.sh --prefix NAME (prints the folder of NAME's include/ and lib/)
# TILEMO_DEPS_CACHE names another folder for the builds than /var/cache/tilemo.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Absolute, since the builds' install prefixes are written into the files they install.
cache="$(realpath -m "${TILEMO_DEPS_CACHE:-/var/cache/tilemo}")"

# The source version of an installed development package, so that the native build and the
# cross builds use the same release of each library.
source_version() {
  local version
  version="$(dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null)" || true
  if [[ -z "$version" ]]; then
    echo "build-deps: $1 is not installed; run scripts/setup.sh first" >&2
    return 1
  fi
  echo "$version"
}
zlib_version="$(source_version zlib1g-dev)"
freetype_version="$(source_version libfreetype-dev)"

# Each build's folder (named without the version's epoch) and a file that only a finished
# build has.
declare -A prefixes=(
  [zlib-wasm]="$cache/zlib-wasm-${zlib_version#*:}"
  [freetype-wasm]="$cache/freetype-wasm-${freetype_version#*:}"
  [freetype-mingw64]="$cache/freetype-mingw64-${freetype_version#*:}"
)
declare -A finished_files=(
  [zlib-wasm]=lib/libz.a
  [freetype-wasm]=lib/libfreetype.a
  [freetype-mingw64]=lib/libfreetype.a
)

if [[ "${1:-}" == --prefix ]]; then
  name="${2:-}"
  if [[ -z "$name" || -z "${prefixes[$name]:-}" ]]; then
    echo "build-deps: --prefix takes one of: ${!prefixes[*]}" >&2
    exit 2
  fi
  echo "${prefixes[$name]}"
  exit 0
fi

missing=()
for name in zlib-wasm freetype-wasm freetype-mingw64; do
  [[ -f "${prefixes[$name]}/${finished_files[$name]}" ]] || missing+=("$name")
done
((${#missing[@]})) || exit 0
wanted() { [[ " ${missing[*]} " == *" $1 "* ]]; }

# The same environment as scripts/build-web.sh: Debian's node modules for emscripten's tools,
# and its frozen cache of system libraries.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export EM_CACHE="${EM_CACHE:-/usr/share/emscripten/cache}"

bash "$root/scripts/apt-source-entries.sh"
# The index of source packages, which a fresh machine or a cleaned apt lacks.
apt-get update -q >/dev/null

# Sources and builds in a temporary folder; each install is staged in the cache's own file
# system, so the rename that puts it in place is whole: an interrupted build leaves nothing that
# looks finished.
mkdir -p "$cache"
work="$(mktemp -d)"
staging="$(mktemp -d "$cache/.staging.XXXXXX")"
trap 'rm -rf "$work" "$staging"' EXIT

# Runs a command with its output kept aside and shown only when it fails: the libraries' own
# warnings (mingw-w64 ignores the hidden visibility FreeType asks for) are no news to set-up.
quietly() {
  if ! "$@" >"$work/output" 2>&1; then
    cat "$work/output" >&2
    echo "build-deps: failed: $*" >&2
    exit 1
  fi
}

# Unpacks Debian's source package PACKAGE at VERSION into the work folder; prints its folder.
unpack_source() {
  (cd "$work" && quietly apt-get source -q --only-source "$1=$2") || return
  find "$work" -mindepth 1 -maxdepth 1 -type d -name "$1-*"
}

# Puts the staged install of NAME (installed with DESTDIR=$staging) in place.
put_in_place() {
  local prefix="${prefixes[$1]}"
  rm -rf "$prefix"
  mv "$staging$prefix" "$prefix"
  echo "build-deps: made $prefix"
}

if wanted zlib-wasm; then
  echo "build-deps: building zlib $zlib_version for WebAssembly"
  source_dir="$(unpack_source zlib "$zlib_version")"
  (
    cd "$source_dir"
    # The static library alone: the core links it into its one WebAssembly module.
    quietly emconfigure ./configure --static --prefix="${prefixes[zlib-wasm]}"
    quietly emmake make -j 2 libz.a
    quietly make install DESTDIR="$staging"
  )
  put_in_place zlib-wasm
fi

# Builds FreeType for NAME, configured by the rest of the arguments (a cmake command line
# without the folders).
build_freetype() {
  local name="$1"
  shift
  local build="$work/build-$name"
  quietly "$@" -C "$root/cmake/freetype-options.cmake" -S "$freetype_source" -B "$build" \
    -DCMAKE_INSTALL_PREFIX="${prefixes[$name]}"
  quietly cmake --build "$build" -j 2
  quietly env DESTDIR="$staging" cmake --install "$build"
  put_in_place "$name"
}

if wanted freetype-wasm || wanted freetype-mingw64; then
  freetype_source="$(unpack_source freetype "$freetype_version")"
  if wanted freetype-mingw64; then
    echo "build-deps: building FreeType $freetype_version for Windows"
    build_freetype freetype-mingw64 cmake -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake"
  fi
  if wanted freetype-wasm; then
    echo "build-deps: building FreeType $freetype_version for WebAssembly"
    build_freetype freetype-wasm emcmake cmake
  fi
fi
