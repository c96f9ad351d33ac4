#!/usr/bin/env bash
# A fuzzing campaign: builds the libFuzzer targets with clang (build/fuzz) and runs each for
# SECONDS, all at once under nice. The corpus grows in build/fuzz/corpus/<target>; crashes,
# hangs and leaks are kept in build/fuzz/artifacts/<target>/ and make the script fail.
# Usage: scripts/fuzz.sh SECONDS [target...]   (FUZZ_BUILD overrides the build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: scripts/fuzz.sh SECONDS [target...]}"
shift
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(render_fuzzer shift_jis_fuzzer conversion_fuzzer outline_font_fuzzer)
build="${FUZZ_BUILD:-build/fuzz}"
# Absolute: the conversion target changes its current folder once it runs.
[[ $build == /* ]] || build="$PWD/$build"

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DTILEMO_FUZZ=ON -DTILEMO_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 2 --target "${targets[@]}" >/dev/null
fuzz/make-seeds.sh "$build/seeds"

pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
  max_len=4096
  [[ $target == shift_jis_fuzzer ]] && max_len=1024
  # A TrueType font of a few glyphs with its hinting programs and names takes a few KiB.
  [[ $target == outline_font_fuzzer ]] && max_len=20000
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 nice -n 10 \
    "$build/fuzz/$target" "$build/corpus/$target" "$build/seeds/$target" \
    -dict="$PWD/fuzz/bdf.dict" -max_len="$max_len" -timeout=20 -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" \
    >"$build/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  if ! wait "${pids[$i]}"; then status=1; echo "${targets[$i]}: FOUND A FAULT, see $build/${targets[$i]}.log"; fi
  grep -E '^#[0-9]+.*(DONE|pulse)' "$build/${targets[$i]}.log" | tail -1 | sed "s/^/${targets[$i]}: /"
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$build/${targets[$i]}.log" | sed "s/^/${targets[$i]}: /"
done
exit "$status"
