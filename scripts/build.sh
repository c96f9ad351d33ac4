#!/usr/bin/env bash
# Builds the native programs (build/native) and the Windows programs (build/windows).
# Usage: scripts/build.sh [native|windows|all] [extra cmake arguments for the native build]
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-all}"
shift || true
jobs="$(nproc)"
# The test command builds with warnings as errors; a user's build does not stop for a new
# compiler's new warning.
werror="-DTILEMO_WERROR=${TILEMO_WERROR:-OFF}"

if [[ "$what" == windows || "$what" == all ]]; then
  cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release "$werror" >/dev/null
  cmake --build build/windows -j "$jobs"
  # The folder and zip for Windows users, once set-up has made the fonts they carry.
  if compgen -G "font/*.bdf" >/dev/null; then scripts/package-windows.sh build/windows; fi
fi
if [[ "$what" == native || "$what" == all ]]; then
  windows_args=()
  [[ -d build/windows ]] && windows_args=(-DTILEMO_WINDOWS_BUILD="$PWD/build/windows")
  cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" "${windows_args[@]}" "$@" >/dev/null
  cmake --build build/native -j "$jobs"
fi
