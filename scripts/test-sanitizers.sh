#!/usr/bin/env bash
# The native unit and command-line tests again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build/asan); any report fails the run.
# Usage: scripts/test-sanitizers.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/asan}"

cmake -S . -B "$build" -DTILEMO_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTILEMO_WERROR="${TILEMO_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "$(nproc)"

# A report ends the process with a failure; leaks are looked for at every exit.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="exitcode=23:suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# The Windows programs are not part of this run: the sanitizers check native code only.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -E '^windows\.'
