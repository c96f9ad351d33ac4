#!/usr/bin/env bash
# The libraries the page's core links besides the engine, compiled to WebAssembly: zlib, from
# Debian's source package of the zlib that the native build uses, built unchanged with
# Debian's emscripten into a folder outside the clone that later runs and clones reuse.
# Emscripten's own zlib would be downloaded while the page builds; this one never is.
# Usage: scripts/build-deps-web.sh          (as root; does nothing when the build is there)
#        scripts/build-deps-web.sh --prefix (prints the folder that holds include/ and lib/)
# TILEMO_DEPS_CACHE names another folder for the builds than /var/cache/tilemo.
set -euo pipefail

# The same source version as the installed zlib1g-dev, so native and page inflate alike.
version="$(dpkg-query -W -f='${source:Version}' zlib1g-dev)"
prefix="${TILEMO_DEPS_CACHE:-/var/cache/tilemo}/zlib-wasm-${version#*:}"
if [[ "${1:-}" == --prefix ]]; then
  echo "$prefix"
  exit 0
fi
[[ -f "$prefix/lib/libz.a" && -f "$prefix/include/zlib.h" ]] && exit 0

# The same environment as scripts/build-web.sh: Debian's node modules for emscripten's tools,
# and its frozen cache of system libraries.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export EM_CACHE="${EM_CACHE:-/usr/share/emscripten/cache}"

# apt-get source needs source entries; they are made from the bookworm entries apt already
# has, so the same archive serves the binary and the source packages.
if ! grep -Rqs -e '^deb-src ' -e '^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "build-deps-web: adding source entries for bookworm to apt"
  added="$(mktemp -d)"
  # One-line entries (sources.list) and deb822 stanzas (*.sources), each kept in its format.
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    if [[ -f "$file" ]]; then sed -n 's/^deb \(.* bookworm.*\)/deb-src \1/p' "$file"; fi
  done > "$added/tilemo-deb-src.list"
  for file in /etc/apt/sources.list.d/*.sources; do
    if [[ -f "$file" ]]; then
      awk 'BEGIN { RS = ""; ORS = "\n\n" }
           /(^|\n)Types:[^\n]*deb/ && /(^|\n)Suites:[^\n]*bookworm/ {
             sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
    fi
  done > "$added/tilemo-deb-src.sources"
  find "$added" -type f -empty -delete
  if [[ -z "$(ls "$added")" ]]; then
    rmdir "$added"
    echo "build-deps-web: apt has no bookworm entry to make a source entry of" >&2
    exit 1
  fi
  mv "$added"/* /etc/apt/sources.list.d/
  rmdir "$added"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "build-deps-web: building zlib $version for WebAssembly into $prefix"
# The index of source packages, which a fresh machine or a cleaned apt lacks.
apt-get update -q >/dev/null
(cd "$work" && apt-get source -q --only-source "zlib=$version" >/dev/null)
source_dir="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'zlib-*')"
(
  cd "$source_dir"
  # The static library alone: the core links it into its one WebAssembly module.
  emconfigure ./configure --static --prefix="$work/install" >/dev/null
  emmake make -j 2 libz.a >/dev/null
  make install >/dev/null
)
# Moved into place whole, so an interrupted build leaves nothing that looks finished.
mkdir -p "$(dirname "$prefix")"
rm -rf "$prefix"
mv "$work/install" "$prefix"
echo "build-deps-web: made $prefix"
