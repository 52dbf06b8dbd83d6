#!/usr/bin/env bash
# Builds the TIFF fuzzer in its own clang build folder, writes the seed
# corpus and fuzzes for about a minute. Usage: tests/fuzz/run-brief.sh [seconds]
# With FUZZ_RUNS set, it runs that many inputs from a fixed seed and a fresh
# corpus instead, so that the same tree gives the same run (CI uses this).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DTESSAVIR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_SHARED_LIBS=ON \
  -Wno-dev > /dev/null
ninja -C "$build" -j"$(nproc)" tiff_open_fuzzer tiff_seed_corpus
seeds="$build/tests/fuzz/seeds"
corpus="$build/tests/fuzz/corpus"
mkdir -p "$seeds" "$corpus"
"$build/tests/fuzz/tiff_seed_corpus" "$seeds"
export QT_QPA_PLATFORM=offscreen
# Cheaper allocations: no fill of new blocks, a small quarantine, short
# allocation stacks, memory kept rather than returned to the system.
export ASAN_OPTIONS=${ASAN_OPTIONS:-max_malloc_fill_size=0:quarantine_size_mb=16:malloc_context_size=4:allocator_release_to_os_interval_ms=-1}
if [ -n "${FUZZ_RUNS:-}" ]; then
  rm -rf "$corpus" && mkdir -p "$corpus"
  limit=(-seed=1 -runs="$FUZZ_RUNS")
else
  limit=(-max_total_time="$seconds")
fi
"$build/tests/fuzz/tiff_open_fuzzer" "$corpus" "$seeds" "${limit[@]}" -max_len=4096 \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/tests/fuzz/"
