#!/usr/bin/env bash
# Installs what is missing, builds Scenegrab and runs every test:
# first the whole program (build/), then the logic again under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
# The tests labelled "paced" spend their time waiting out the demo gateway's
# pacing, not on the CPU: they run side by side, more of them than there are
# cores (on 2 cores, 12 at a time take a third of the time 2 do), but no more
# than 12, as each may start a web engine.
paced_jobs=$((jobs * 6 < 12 ? jobs * 6 : 12))
failed=0

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" -LE paced || failed=1
ctest --test-dir build --output-on-failure -j "$paced_jobs" -L paced || failed=1

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSG_SANITIZE=ON \
  -DSG_BUILD_GUI=OFF -DSG_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" || failed=1

exit "$failed"
