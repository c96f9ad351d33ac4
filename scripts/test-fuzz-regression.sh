#!/usr/bin/env bash
# The fuzz targets as a regression test: each runs once over its seed corpus (fixtures and real
# font slices, made now), then fuzzes for a short while. Any crash, sanitizer report, leak or
# hang fails the run.
# Usage: scripts/test-fuzz-regression.sh [seconds of fuzzing per target, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
build="$PWD/build/fuzz"
targets=(render_fuzzer shift_jis_fuzzer conversion_fuzzer encoded_font_fuzzer outline_font_fuzzer)

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DTILEMO_FUZZ=ON -DTILEMO_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
rm -rf "$build/seeds"
fuzz/make-seeds.sh "$build/seeds"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
for target in "${targets[@]}"; do
  inputs=("$build/seeds/$target")
  work="$(mktemp -d)"
  mkdir "$work/corpus"
  echo "== $target: every seed once, then ${seconds} s of fuzzing"
  max_len=4096
  [[ $target == outline_font_fuzzer ]] && max_len=20000
  # New inputs go to a scratch corpus so the seeds stay as made; artifacts too.
  if ! "$build/fuzz/$target" -runs=0 "${inputs[@]}" >"$work/replay.log" 2>&1 ||
     ! "$build/fuzz/$target" "$work/corpus" "${inputs[@]}" -dict="$PWD/fuzz/bdf.dict" -max_len="$max_len" \
         -timeout=20 -max_total_time="$seconds" -artifact_prefix="$work/" >"$work/fuzz.log" 2>&1; then
    tail -n 60 "$work"/*.log
    echo "$target: FAULT FOUND; the input is kept in $work"
    exit 1
  fi
  tail -n 1 "$work/replay.log"
  grep -E '^#[0-9]+[[:space:]]+DONE' "$work/fuzz.log" || true
  rm -rf "$work"
done
