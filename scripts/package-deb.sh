#!/usr/bin/env bash
# Makes the Debian packages of tilemo from its source package (debian/), as Debian builds them:
# dpkg-buildpackage in a clean copy of the tree (the files git tracks or would track, as they
# are now: no build folders, no fonts made by set-up, no web/dist), in build/package/tilemo-<version>.
# Beside it: the source package (.dsc, .tar.xz), tilemo_<version>_<architecture>.deb, its debug
# symbols (tilemo-dbgsym_*.deb) and the .changes. Prints the .deb's path as the last line;
# scripts/test-package.sh tests it.
# DEB_BUILD_OPTIONS is passed on (nocheck leaves the engine's and tilemo's tests out of the
# build); parallel=2 unless it says otherwise.
# Usage: scripts/package-deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="$PWD/build/package"
version="$(dpkg-parsechangelog --show-field Version)"
source="$build/tilemo-$version"

rm -rf "$source"
rm -f "$build"/tilemo_* "$build"/tilemo-dbgsym_*
mkdir -p "$source"
# Tracked and new files; a tracked file deleted in the working tree is left out.
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [[ -e "$file" ]] && printf '%s\0' "$file"; done |
  tar --null --files-from=- -cf - | tar -xf - -C "$source"

options="${DEB_BUILD_OPTIONS:-}"
[[ "$options" == *parallel=* ]] || options="${options:+$options }parallel=2"
log="$build/dpkg-buildpackage.log"
if ! (cd "$source" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc) >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "package-deb: dpkg-buildpackage failed; the whole log: $log" >&2
  exit 1
fi
deb="$build/tilemo_${version}_$(dpkg --print-architecture).deb"
if [[ ! -f "$deb" ]]; then
  echo "package-deb: dpkg-buildpackage made no $(basename "$deb") in $build" >&2
  exit 1
fi
echo "$deb"
