#!/usr/bin/env bash
# The main command: sets the machine up, builds the command-line tool and runs it with the
# arguments given, in the caller's folder:  ./tilemo.sh 日本語
# The repository's fonts are found through TILEMO_FONT_PATH, after a font/ folder of the caller's
# own. Only the art goes to standard output (messages to standard error), so it can feed a pipe;
# standard input reaches tilemo untouched.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"

# Set-up installs packages and so needs root; without root it is skipped when what the build
# and the fonts need is already there. Only the tool's part of it runs here (the test command
# sets up the rest). TILEMO_SETUP=done skips it (the tests, which run after set-up and must not
# install anything or reach the network).
if [[ "${TILEMO_SETUP:-}" == done ]]; then
  :
elif [[ "$(id -u)" == 0 ]] || ! command -v cmake >/dev/null || ! command -v g++ >/dev/null ||
   [[ ! -s "$root/font/jiskan16.bdf" || ! -s "$root/font/jiskan24.bdf" || ! -s "$root/font/k14.bdf" ]]; then
  "$root/scripts/setup.sh" native </dev/null >&2
fi

# Only the tool is built, in the usual native build folder; its chatter is shown on failure.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# A build folder configured before cli/ existed has no tilemo target yet: configure again. The
# tests are left out of a folder configured here, as their frameworks are not set up for the
# tool; scripts/build.sh turns them on.
if [[ ! -f "$root/build/native/CMakeCache.txt" || ! -d "$root/build/native/cli/CMakeFiles" ]]; then
  cmake -S "$root" -B "$root/build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILEMO_TESTS=OFF \
    </dev/null >"$log" 2>&1 ||
    { cat "$log" >&2; exit 1; }
fi
cmake --build "$root/build/native" --target tilemo -j "$(nproc)" </dev/null >"$log" 2>&1 ||
  { cat "$log" >&2; exit 1; }
rm -f "$log"
trap - EXIT

export TILEMO_FONT_PATH="$root/font${TILEMO_FONT_PATH:+:$TILEMO_FONT_PATH}"
exec "$root/build/native/cli/tilemo" "$@"
