#!/usr/bin/env bash
# Builds the fuzzers in their own clang build folder, writes the TIFF seed
# corpus and fuzzes each for about a minute. Usage: tests/fuzz/run-brief.sh [seconds]
# With FUZZ_RUNS set, it runs that many inputs from a fixed seed and a fresh
# corpus instead, so that the same tree gives the same run (CI uses this).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DTESSAVIR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_SHARED_LIBS=ON \
  -Wno-dev > /dev/null
ninja -C "$build" -j"$(nproc)" tiff_open_fuzzer tiff_seed_corpus l1g_metadata_fuzzer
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
# The L1G metadata file and the band display it sizes, from one small scene.
l1gCorpus="$build/tests/fuzz/l1g-corpus" l1gSeeds="$build/tests/fuzz/l1g-seeds"
rm -rf "$l1gCorpus" && mkdir -p "$l1gCorpus" "$l1gSeeds"
printf '%s\n' "    PRODUCT_LINES_PAN =     4" "    PRODUCT_SAMPLES_PAN =     4" \
  "    PRODUCT_LINES_REF =     2" "    PRODUCT_SAMPLES_REF =     2" \
  "    PRODUCT_UL_CORNER_MAPX =  441000.000;" "    PRODUCT_UL_CORNER_MAPY = 4200000.000;" \
  "    ZONE_NUMBER = -13" "    REFERENCE_DATUM = \"WGS84\"" "    MAP_PROJECTION = \"UTM\"" \
  > "$l1gSeeds/scene.mht"
"$build/tests/fuzz/l1g_metadata_fuzzer" "$l1gCorpus" "$l1gSeeds" "${limit[@]}" -max_len=2048 \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/tests/fuzz/l1g-"
