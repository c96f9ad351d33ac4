#!/usr/bin/env bash
# Makes the Debian package of tilemo with CPack, built as Debian builds its own packages
# (prefix /usr, the distribution's hardening flags):
#   build/package/tilemo_<version>_<architecture>.deb
# and prints its path as the last line. scripts/test-package.sh tests it.
# Usage: scripts/package-deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="$PWD/build/package"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DTILEMO_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j 2 >/dev/null
rm -f "$build"/tilemo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/tilemo_*_"$(dpkg --print-architecture)".deb)
if [[ ! -f "${debs[0]}" ]]; then
  echo "package-deb: cpack made no tilemo_*.deb in $build" >&2
  exit 1
fi
echo "${debs[0]}"
