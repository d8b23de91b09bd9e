#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ and runs all six at once.
#   scripts/fuzz.sh [SECONDS]    (default 300 seconds per target)
# Each target fuzzes a copy of its seed corpus (build-fuzz/corpus-work/<target>);
# crashing inputs land in build-fuzz/artifacts/<target>/, logs in build-fuzz/logs/.
# Exits non-zero when any target found a crash, leak, time-out or memory blow-up.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
case "$seconds" in
  '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh clang-14 libfuzzer-14-dev libclang-rt-14-dev

build=build-fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DSG_FUZZ=ON -DSG_BUILD_GUI=OFF \
  -DSG_BUILD_TESTS=OFF -DSG_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(fuzz_listing_pipeline fuzz_browse_page fuzz_query_loader fuzz_sealed_password fuzz_document_title
  fuzz_jpeg_check)
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"

declare -A max_len=(
  [fuzz_listing_pipeline]=2048 [fuzz_browse_page]=1048576
  [fuzz_query_loader]=65536 [fuzz_sealed_password]=4096
  [fuzz_document_title]=65536 [fuzz_jpeg_check]=16384)
declare -A dict=(
  [fuzz_listing_pipeline]=listing [fuzz_browse_page]=page
  [fuzz_query_loader]=query [fuzz_sealed_password]=seal
  [fuzz_document_title]=title [fuzz_jpeg_check]=jpeg)

mkdir -p "$build/logs"
pids=()
for t in "${targets[@]}"; do
  work="$build/corpus-work/$t"
  artifacts="$build/artifacts/$t"
  rm -rf "$work" "$artifacts"
  mkdir -p "$work" "$artifacts"
  cp -R "fuzz/corpus/$t/." "$work/"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/bin/$t" "$work" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="${max_len[$t]}" \
      -dict="fuzz/dict/${dict[$t]}.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
      >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || true
done

failed=0
printf '%-24s %14s %8s\n' target executions crashes
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
  if [ -z "$runs" ]; then
    runs=$(sed -n 's/^Done \([0-9]*\) runs in.*/\1/p' "$log" | tail -n 1)
  fi
  crashes=$(find "$build/artifacts/$t" -maxdepth 1 -type f \
    \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-24s %14s %8s\n' "$t" "${runs:-?}" "$crashes"
  if [ "$crashes" -ne 0 ] || [ -z "$runs" ]; then
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "Some target crashed or did not run; see $build/logs/ and $build/artifacts/." >&2
fi
exit "$failed"
