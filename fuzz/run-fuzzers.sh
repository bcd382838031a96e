#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan) and runs each for
# SECONDS (default 60) on a seed corpus made from the test fixtures.
# Usage: fuzz/run-fuzzers.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELMORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in tags_read_fuzzer tags_write_fuzzer db_read_fuzzer media_folders_fuzzer profiles_fuzzer \
    remote_db_fuzzer file_names_fuzzer; do
  corpus="build-fuzz/corpus/$target"
  log="build-fuzz/$target.log"
  mkdir -p "$corpus"
  case "$target" in
    db_read_fuzzer) cp tests/fixtures/library/*.txt "$corpus/" ;;
    media_folders_fuzzer) cp tests/fixtures/discovery/*.txt "$corpus/" ;;
    tags_write_fuzzer)
      # The write target reads its first byte as the choice of properties to change.
      for seed in tests/fixtures/tags/*.mp3 tests/fixtures/tags/*.ogg; do
        { printf '\010'; cat "$seed"; } >"$corpus/$(basename "$seed")"
      done ;;
    profiles_fuzzer) cp data/Profiles.txt tests/fixtures/device/*.txt "$corpus/" ;;
    remote_db_fuzzer) cp tests/fixtures/sync/*.txt "$corpus/" ;;
    file_names_fuzzer) cp tests/fixtures/library/*.txt tests/fixtures/discovery/*.txt tests/fixtures/sync/*.txt "$corpus/" ;;
    *) cp tests/fixtures/tags/*.mp3 tests/fixtures/tags/*.ogg "$corpus/" ;;
  esac
  echo "fuzzing $target for ${seconds}s"
  if ! "build-fuzz/$target" -max_total_time="$seconds" -max_len=131072 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix=build-fuzz/ "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target found a fault; the input is saved as build-fuzz/crash-*" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
done
echo "fuzzing finished without a fault"
