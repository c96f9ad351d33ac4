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
  # The FreeType, libpng and HarfBuzz the Windows programs link, built for them by set-up;
  # Debian has none of them. build-deps.sh stops the build, saying so, where one is missing.
  freetype="$(scripts/build-deps.sh --prefix freetype-mingw64)"
  png="$(scripts/build-deps.sh --prefix libpng-mingw64)"
  harfbuzz="$(scripts/build-deps.sh --prefix harfbuzz-mingw64)"
  # Configured afresh when the configuration names another FreeType, libpng or HarfBuzz, whose
  # paths CMake would otherwise keep.
  if ! grep -qxF "Freetype_ROOT:PATH=$freetype" build/windows/CMakeCache.txt 2>/dev/null ||
     ! grep -qxF "PNG_ROOT:PATH=$png" build/windows/CMakeCache.txt ||
     ! grep -qxF "harfbuzz_ROOT:PATH=$harfbuzz" build/windows/CMakeCache.txt; then
    rm -f build/windows/CMakeCache.txt
  fi
  cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release "$werror" -DFreetype_ROOT:PATH="$freetype" -DPNG_ROOT:PATH="$png" \
    -Dharfbuzz_ROOT:PATH="$harfbuzz" >/dev/null
  cmake --build build/windows -j "$jobs"
  # The folder and zip for Windows users, once set-up has made the fonts they carry.
  if compgen -G "font/*.bdf" >/dev/null; then scripts/package-windows.sh build/windows; fi
fi
if [[ "$what" == native || "$what" == all ]]; then
  windows_args=()
  [[ -d build/windows ]] && windows_args=(-DTILEMO_WINDOWS_BUILD="$PWD/build/windows")
  # With the tests, also in a folder that ./tilemo.sh configured without them.
  cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILEMO_TESTS=ON "$werror" "${windows_args[@]}" "$@" \
    >/dev/null
  cmake --build build/native -j "$jobs"
fi
