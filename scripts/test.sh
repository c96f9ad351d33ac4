#!/usr/bin/env bash
# The test command: sets up the machine, builds natively and for Windows, runs every test.
# The Windows programs run under Wine (and the window tests under Xvfb) from the native CTest run,
# whose summary ends the output.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh all

# Sanitizer and fuzzing regression runs, each in its own build folder.
for stage in scripts/test-sanitizers.sh scripts/test-fuzz-regression.sh; do
  if [[ -x "$stage" ]]; then "$stage"; fi
done

ctest --test-dir build/native --output-on-failure -j "$(nproc)"
