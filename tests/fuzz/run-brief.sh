#!/usr/bin/env bash
# Builds the fuzzers in their own clang build folder, writes the TIFF seed
# corpus and fuzzes the TIFF reader for about a minute. Usage: tests/fuzz/run-brief.sh [seconds]
# With FUZZ_RUNS set, it runs that many inputs from a fixed seed and a fresh
# corpus instead, so that the same tree gives the same run (CI uses this).
# The HDF, DTED and spectral-library fuzzers follow, each for a tenth of the
# time, or READER_FUZZ_RUNS inputs from the fixed seed (unless set: 200, but
# 40 for the DTED fuzzer, whose every whole cell is 1.4 million posts), then
# the L1G metadata fuzzer from one small scene (L1G_FUZZ_RUNS, unless set 500).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DTESSAVIR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_SHARED_LIBS=ON \
  -Wno-dev > /dev/null
readers=(hdf_products_fuzzer dted_cell_fuzzer spectral_library_fuzzer distance_strip_fuzzer)
ninja -C "$build" -j"$(nproc)" tiff_open_fuzzer tiff_seed_corpus reader_seed_corpus "${readers[@]}" \
  l1g_metadata_fuzzer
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

# The HDF4 library's own losses on malformed files are not the program's.
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/library-leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
reader_seeds="$build/tests/fuzz/reader-seeds"
mkdir -p "$reader_seeds"/{hdf_products_fuzzer,dted_cell_fuzzer,spectral_library_fuzzer,distance_strip_fuzzer}
# The distance readers start from the TIFF seeds.
cp "$seeds"/* "$reader_seeds"/distance_strip_fuzzer/
"$build/tests/fuzz/reader_seed_corpus" "$reader_seeds"/hdf_products_fuzzer \
  "$reader_seeds"/dted_cell_fuzzer "$reader_seeds"/spectral_library_fuzzer > /dev/null
for fuzzer in "${readers[@]}"; do
  reader_corpus="$build/tests/fuzz/corpus-$fuzzer"
  if [ -n "${FUZZ_RUNS:-}" ]; then
    rm -rf "$reader_corpus"
    runs=200
    [ "$fuzzer" = dted_cell_fuzzer ] && runs=40
    reader_limit=(-seed=1 -runs="${READER_FUZZ_RUNS:-$runs}")
  else
    reader_limit=(-max_total_time="$(( (seconds + 9) / 10 ))")
  fi
  mkdir -p "$reader_corpus"
  "$build/tests/fuzz/$fuzzer" "$reader_corpus" "$reader_seeds/$fuzzer" "${reader_limit[@]}" \
    -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/tests/fuzz/$fuzzer-"
done

# The L1G metadata file and the band display it sizes, from one small scene.
l1g_corpus="$build/tests/fuzz/corpus-l1g_metadata_fuzzer" l1g_seeds="$build/tests/fuzz/l1g-seeds"
if [ -n "${FUZZ_RUNS:-}" ]; then
  rm -rf "$l1g_corpus"
  l1g_limit=(-seed=1 -runs="${L1G_FUZZ_RUNS:-500}")
else
  l1g_limit=(-max_total_time="$(( (seconds + 9) / 10 ))")
fi
mkdir -p "$l1g_corpus" "$l1g_seeds"
printf '%s\n' "    PRODUCT_LINES_PAN =     4" "    PRODUCT_SAMPLES_PAN =     4" \
  "    PRODUCT_LINES_REF =     2" "    PRODUCT_SAMPLES_REF =     2" \
  "    PRODUCT_UL_CORNER_MAPX =  441000.000;" "    PRODUCT_UL_CORNER_MAPY = 4200000.000;" \
  "    ZONE_NUMBER = -13" "    REFERENCE_DATUM = \"WGS84\"" "    MAP_PROJECTION = \"UTM\"" \
  > "$l1g_seeds/scene.mht"
"$build/tests/fuzz/l1g_metadata_fuzzer" "$l1g_corpus" "$l1g_seeds" "${l1g_limit[@]}" -max_len=2048 \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/tests/fuzz/l1g-"
