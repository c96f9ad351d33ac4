#!/usr/bin/env bash
# The main command: sets the machine up, builds the command-line tool and runs it here, where
# the font/ folder is, with the arguments given:  ./tilemo.sh 日本語
# Only the art goes to standard output (messages to standard error), so it can feed a pipe;
# standard input reaches tilemo untouched.
set -euo pipefail
cd "$(dirname "$0")"

# Set-up installs packages and so needs root; without root it is skipped when what the build
# and the fonts need is already there.
if [[ "$(id -u)" == 0 ]] || ! command -v cmake >/dev/null || ! command -v g++ >/dev/null ||
   [[ ! -s font/jiskan16.bdf || ! -s font/jiskan24.bdf || ! -s font/k14.bdf ]]; then
  scripts/setup.sh </dev/null >&2
fi

# Only the tool is built, in the usual native build folder; its chatter is shown on failure.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# A build folder configured before cli/ existed has no tilemo target yet: configure again.
if [[ ! -f build/native/CMakeCache.txt || ! -d build/native/cli/CMakeFiles ]]; then
  cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo </dev/null >"$log" 2>&1 ||
    { cat "$log" >&2; exit 1; }
fi
cmake --build build/native --target tilemo -j "$(nproc)" </dev/null >"$log" 2>&1 ||
  { cat "$log" >&2; exit 1; }
rm -f "$log"
trap - EXIT

exec build/native/cli/tilemo "$@"
