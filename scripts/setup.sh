#!/usr/bin/env bash
# Prepares a Debian 12 machine (as root) for building and testing: packages, the Japanese
# locale, the bitmap font packages whose fonts the tests read as they are (.pcf.gz), and the
# Windows program's BDF fonts made from xfonts-base, and the libraries the cross builds link
# (zlib for the page, FreeType and libpng for the page and the Windows programs). Quick when
# everything is already there.
# Usage: scripts/setup.sh          everything the builds and the tests need (scripts/test.sh)
#        scripts/setup.sh native   only what the command-line tool needs to build and draw with
#                                  its default fonts (./tilemo.sh): the compiler, cmake, FreeType,
#                                  fontconfig, zlib, libpng, xfonts-base and the BDF fonts made
#                                  from it
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-all}" in
  all) native_only=false ;;
  native) native_only=true ;;
  *) echo "usage: scripts/setup.sh [native]" >&2; exit 2 ;;
esac

# The tool: its build and its default fonts (jiskan16, jiskan24 and k14, and the JIS X 0201
# fonts of their sizes: 8x16rk, 12x24rk, 7x14), whose BDF forms pcf2bdf makes below.
packages=(
  cmake g++ make pkg-config zlib1g-dev libfreetype-dev libfontconfig-dev libpng-dev libharfbuzz-dev
  xfonts-base pcf2bdf
)
if ! $native_only; then
  packages+=(
    googletest libgtest-dev
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
    wine wine64 xvfb imagemagick
    locales fonts-ipafont-gothic fonts-dejavu-core fonts-droid-fallback xfonts-utils
    xfonts-unifont xfonts-efont-unicode xfonts-kappa20 xfonts-intl-japanese xfonts-shinonome
    clang libclang-rt-14-dev valgrind hyperfine time zip python3 tmux
    emscripten chromium brotli
    scdoc dpkg-dev file lintian man-db debhelper autopkgtest
  )
  # Node and npm, for the page's browser tests: Debian's, unless a Node with its own npm is here.
  command -v npm >/dev/null || packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" != 0 ]; then echo "setup: run as root to install packages" >&2; exit 1; fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The Windows program's fonts, which it reads as BDF: third-party files, made here and never
# committed. tilemo reads the packages' .pcf.gz files directly. They are 0644 like the clone's
# other files: mktemp makes 0600 files, which no other user (nobody, a test account) could read.
mkdir -p font
for name in jiskan16 jiskan24 k14; do
  target="font/$name.bdf"
  if [ -s "$target" ]; then
    # An earlier set-up left its fonts 0600.
    if [ "$(stat -c %a "$target")" = 600 ]; then
      chmod 0644 "$target"
      echo "setup: made $target readable by every user"
    fi
    continue
  fi
  source="/usr/share/fonts/X11/misc/$name.pcf.gz"
  tmp="$(mktemp)"
  zcat "$source" > "$tmp.pcf"
  pcf2bdf -o "$tmp" "$tmp.pcf"
  chmod 0644 "$tmp"
  mv "$tmp" "$target"
  rm -f "$tmp.pcf"
  echo "setup: made $target"
done

# The rest is for the tests and the other builds; the tool reads its fonts in any locale.
if $native_only; then exit 0; fi

# The libraries Debian does not ship for the cross builds, built once from its sources: zlib
# for the page's core, FreeType and libpng for it and for the Windows programs.
bash scripts/build-deps.sh

# The Windows program is tested in a Japanese locale so that Japanese text renders.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi

# A small font of our own in every PCF layout bdftopcf writes, for the PCF reader's tests.
if [[ ! -f font/pcf-layouts/p4-u4-mM.pcf || scripts/make-pcf-layout-fixtures.py -nt font/pcf-layouts/p4-u4-mM.pcf ]]; then
  python3 scripts/make-pcf-layout-fixtures.py font/pcf-layouts
  echo "setup: made font/pcf-layouts"
fi

# The page's browser tests drive Debian's Chromium with puppeteer-core, at the versions the
# lock file names; no browser is downloaded.
if [[ ! -d tests/web/node_modules/puppeteer-core ]] ||
   [[ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]]; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
