#!/usr/bin/env bash
# The test command: sets up the machine, builds natively and for Windows, runs every test.
# The Windows programs run under Wine (and the window tests under Xvfb) from the native CTest run,
# whose summary ends the output.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# Every build of the test run treats warnings as errors (build.sh, the sanitizer build, the page's).
export TILEMO_WERROR=ON
bash scripts/build.sh all

# Sanitizer and fuzzing regression runs, each in its own build folder.
bash scripts/test-sanitizers.sh
bash scripts/test-fuzz-regression.sh
# The Debian package: built, checked by lintian, installed, tried and removed again; its own
# tests by autopkgtest. Its build runs no tests: the native run below runs the same ones.
DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" bash scripts/test-package.sh

ctest --test-dir build/native --output-on-failure -j "$(nproc)"
