#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UBSan, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
# The benchmarks are built (never run) so that they keep up with the code they measure.
VELMORA_BUILD_TARGETS="all benchmarks" scripts/setup.sh -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=ON
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build --output-on-failure -j2 --timeout 600
if [ -x fuzz/run-fuzzers.sh ]; then
  fuzz/run-fuzzers.sh "${VELMORA_FUZZ_SECONDS:-60}"
fi
