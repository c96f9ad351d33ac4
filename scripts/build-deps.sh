#!/usr/bin/env bash
# The libraries that the cross builds link and Debian does not ship for their targets, built from
# Debian's source packages of the libraries the native build uses, unchanged, into folders
# outside the clone that later runs and clones reuse:
#   zlib-wasm         zlib for the page's core, with Debian's emscripten (emscripten's own zlib
#                     would be downloaded while the page builds; this one never is)
#   freetype-wasm     FreeType for the page's core, with Debian's emscripten
#   freetype-mingw64  FreeType for the Windows programs, with cmake/mingw-w64.cmake
#   libpng-wasm       libpng for the page's core, with Debian's emscripten and zlib-wasm
#   libpng-mingw64    libpng for the Windows programs, with the static zlib they link
#   harfbuzz-wasm     HarfBuzz for the page's core (the vertical forms of outline fonts)
#   harfbuzz-mingw64  HarfBuzz for the Windows programs
# Both FreeTypes are static and built with the same options (cmake/freetype-options.cmake), and so
# are both libpngs (cmake/libpng-options.cmake) and both HarfBuzzes (cmake/harfbuzz-options.cmake).
# Usage: scripts/build-deps.sh               (as root; builds only what is not there yet)
#        scripts/build-deps.sh --prefix NAME (prints the folder of NAME's include/ and lib/; fails,
#                                            saying so, until set-up has built NAME)
# TILEMO_DEPS_CACHE names another folder for the builds than /var/cache/tilemo.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Absolute, since the builds' install prefixes are written into the files they install.
cache="$(realpath -m "${TILEMO_DEPS_CACHE:-/var/cache/tilemo}")"

# The source package (FIELD Package) or its version (FIELD Version) of an installed development
# package, so that the native build and the cross builds use the same release of each library.
# Usage: installed_source FIELD PACKAGE
installed_source() {
  local value
  value="$(dpkg-query -W -f="\${source:$1}" "$2" 2>/dev/null)" || true
  if [[ -z "$value" ]]; then
    echo "build-deps: $2 is not installed; run scripts/setup.sh first" >&2
    return 1
  fi
  echo "$value"
}
zlib_version="$(installed_source Version zlib1g-dev)"
freetype_version="$(installed_source Version libfreetype-dev)"
# libpng's source package is named by its ABI (libpng1.6).
libpng_package="$(installed_source Package libpng-dev)"
libpng_version="$(installed_source Version libpng-dev)"
harfbuzz_version="$(installed_source Version libharfbuzz-dev)"

# Each build's folder (named without the version's epoch; FreeType's and libpng's also by their
# options, so a change of them makes a new build) and a file that only a finished build has.
freetype_options="$(sha256sum "$root/cmake/freetype-options.cmake" | cut -c1-8)"
libpng_options="$(sha256sum "$root/cmake/libpng-options.cmake" | cut -c1-8)"
harfbuzz_options="$(sha256sum "$root/cmake/harfbuzz-options.cmake" | cut -c1-8)"
declare -A prefixes=(
  [zlib-wasm]="$cache/zlib-wasm-${zlib_version#*:}"
  [freetype-wasm]="$cache/freetype-wasm-${freetype_version#*:}-$freetype_options"
  [freetype-mingw64]="$cache/freetype-mingw64-${freetype_version#*:}-$freetype_options"
  [libpng-wasm]="$cache/libpng-wasm-${libpng_version#*:}-$libpng_options"
  [libpng-mingw64]="$cache/libpng-mingw64-${libpng_version#*:}-$libpng_options"
  [harfbuzz-wasm]="$cache/harfbuzz-wasm-${harfbuzz_version#*:}-$harfbuzz_options"
  [harfbuzz-mingw64]="$cache/harfbuzz-mingw64-${harfbuzz_version#*:}-$harfbuzz_options"
)
declare -A finished_files=(
  [zlib-wasm]=lib/libz.a
  [freetype-wasm]=lib/libfreetype.a
  [freetype-mingw64]=lib/libfreetype.a
  [libpng-wasm]=lib/libpng16.a
  [libpng-mingw64]=lib/libpng16.a
  [harfbuzz-wasm]=lib/libharfbuzz.a
  [harfbuzz-mingw64]=lib/libharfbuzz.a
)

if [[ "${1:-}" == --prefix ]]; then
  name="${2:-}"
  if [[ -z "$name" || -z "${prefixes[$name]:-}" ]]; then
    echo "build-deps: --prefix takes one of: ${!prefixes[*]}" >&2
    exit 2
  fi
  if [[ ! -f "${prefixes[$name]}/${finished_files[$name]}" ]]; then
    echo "build-deps: no $name in ${prefixes[$name]}; run scripts/setup.sh first" >&2
    exit 1
  fi
  echo "${prefixes[$name]}"
  exit 0
fi

missing=()
for name in zlib-wasm freetype-wasm freetype-mingw64 libpng-wasm libpng-mingw64 harfbuzz-wasm harfbuzz-mingw64; do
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
  if ! (cd "$work" && quietly apt-get source -q --only-source "$1=$2"); then
    # The archive keeps the sources of the versions it serves: a machine that has not upgraded
    # the package since a newer one came out needs that upgrade first.
    echo "build-deps: the archive may no longer have $1 $2, the version installed;" \
      "upgrade the package (apt-get install --only-upgrade) and run again" >&2
    return 1
  fi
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

# Builds NAME from the CMake sources SOURCE with the initial cache OPTIONS, configured by the
# rest of the arguments (a cmake command line without the folders).
build_with_cmake() {
  local name="$1" source="$2" options="$3"
  shift 3
  local build="$work/build-$name"
  quietly "$@" -C "$options" -S "$source" -B "$build" -DCMAKE_INSTALL_PREFIX="${prefixes[$name]}"
  quietly cmake --build "$build" -j 2
  quietly env DESTDIR="$staging" cmake --install "$build"
  put_in_place "$name"
}

if wanted freetype-wasm || wanted freetype-mingw64; then
  freetype_source="$(unpack_source freetype "$freetype_version")"
  if wanted freetype-mingw64; then
    echo "build-deps: building FreeType $freetype_version for Windows"
    # The static zlib of libz-mingw-w64-dev, which the Windows programs link.
    build_with_cmake freetype-mingw64 "$freetype_source" "$root/cmake/freetype-options.cmake" \
      cmake -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
  fi
  if wanted freetype-wasm; then
    echo "build-deps: building FreeType $freetype_version for WebAssembly"
    # The zlib built above for the page.
    build_with_cmake freetype-wasm "$freetype_source" "$root/cmake/freetype-options.cmake" \
      emcmake cmake -DZLIB_LIBRARY="${prefixes[zlib-wasm]}/lib/libz.a" \
      -DZLIB_INCLUDE_DIR="${prefixes[zlib-wasm]}/include"
  fi
fi

if wanted libpng-wasm || wanted libpng-mingw64; then
  libpng_source="$(unpack_source "$libpng_package" "$libpng_version")"
  if wanted libpng-mingw64; then
    echo "build-deps: building libpng $libpng_version for Windows"
    # The static zlib of libz-mingw-w64-dev, as for FreeType.
    build_with_cmake libpng-mingw64 "$libpng_source" "$root/cmake/libpng-options.cmake" \
      cmake -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
  fi
  if wanted libpng-wasm; then
    echo "build-deps: building libpng $libpng_version for WebAssembly"
    # The zlib built above for the page.
    build_with_cmake libpng-wasm "$libpng_source" "$root/cmake/libpng-options.cmake" \
      emcmake cmake -DZLIB_LIBRARY="${prefixes[zlib-wasm]}/lib/libz.a" \
      -DZLIB_INCLUDE_DIR="${prefixes[zlib-wasm]}/include"
  fi
fi

if wanted harfbuzz-wasm || wanted harfbuzz-mingw64; then
  harfbuzz_source="$(unpack_source harfbuzz "$harfbuzz_version")"
  if wanted harfbuzz-mingw64; then
    echo "build-deps: building HarfBuzz $harfbuzz_version for Windows"
    build_with_cmake harfbuzz-mingw64 "$harfbuzz_source" "$root/cmake/harfbuzz-options.cmake" \
      cmake -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake"
  fi
  if wanted harfbuzz-wasm; then
    echo "build-deps: building HarfBuzz $harfbuzz_version for WebAssembly"
    build_with_cmake harfbuzz-wasm "$harfbuzz_source" "$root/cmake/harfbuzz-options.cmake" emcmake cmake
  fi
fi
