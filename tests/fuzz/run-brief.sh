#!/usr/bin/env bash
# Builds the fuzz targets in their own clang build folder, writes the seed
# corpora and fuzzes each target for about a minute, as many at once as
# there are cores (JOBS).
# Usage: tests/fuzz/run-brief.sh [seconds]
# With FUZZ_RUNS set, each runs that many inputs from a fixed seed and a fresh
# corpus instead (fewer for the slow readers, below), so that the same tree
# gives the same run (CI uses this).
# FUZZ_TARGETS (names separated by blanks) picks some of the targets.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
build=${FUZZ_BUILD:-build-fuzz}
out="$build/tests/fuzz"

# Each target and the seed folder it starts from. A new reader adds a line.
declare -A seedsOf=(
  [tiff_open_fuzzer]=seeds/tiff
  [png_display_fuzzer]=seeds/pictures/png
  [bmp_display_fuzzer]=seeds/pictures/bmp
  [jpeg_display_fuzzer]=seeds/pictures/jpeg
  [open_probe_fuzzer]=seeds/tiff
  [hdf_products_fuzzer]=seeds/readers/hdf_products_fuzzer
  [dted_cell_fuzzer]=seeds/readers/dted_cell_fuzzer
  [spectral_library_fuzzer]=seeds/readers/spectral_library_fuzzer
  [distance_strip_fuzzer]=seeds/tiff
  [l1g_metadata_fuzzer]=seeds/l1g
  [copy_record_fuzzer]=seeds/copy_record
)
# Fixed-seed runs of the readers whose every input is a whole file or scene
# to read: a whole DTED cell is 1.4 million posts.
declare -A runsOf=(
  [hdf_products_fuzzer]=200 [dted_cell_fuzzer]=40 [spectral_library_fuzzer]=200
  [distance_strip_fuzzer]=200 [l1g_metadata_fuzzer]=500
)
declare -A maxLenOf=(
  [hdf_products_fuzzer]=16384 [dted_cell_fuzzer]=16384 [spectral_library_fuzzer]=16384
  [distance_strip_fuzzer]=16384 [l1g_metadata_fuzzer]=2048
)
read -r -a targets <<< "${FUZZ_TARGETS:-${!seedsOf[*]}}"

tests/fuzz/configure-build.sh "$build"
ninja -C "$build" -j"${JOBS:-$(nproc)}" "${targets[@]}" tiff_seed_corpus picture_seed_corpus \
  reader_seed_corpus
mkdir -p "$out/seeds/tiff" "$out/seeds/pictures" "$out/seeds/l1g" "$out/seeds/copy_record" \
  "$out"/seeds/readers/{hdf_products_fuzzer,dted_cell_fuzzer,spectral_library_fuzzer}
"$out/tiff_seed_corpus" "$out/seeds/tiff"
"$out/picture_seed_corpus" "$out/seeds/pictures"
"$out/reader_seed_corpus" "$out"/seeds/readers/{hdf_products_fuzzer,dted_cell_fuzzer,spectral_library_fuzzer} \
  > /dev/null
# The L1G metadata file and the band display it sizes, from one small scene.
printf '%s\n' "    PRODUCT_LINES_PAN =     4" "    PRODUCT_SAMPLES_PAN =     4" \
  "    PRODUCT_LINES_REF =     2" "    PRODUCT_SAMPLES_REF =     2" \
  "    PRODUCT_UL_CORNER_MAPX =  441000.000;" "    PRODUCT_UL_CORNER_MAPY = 4200000.000;" \
  "    ZONE_NUMBER = -13" "    REFERENCE_DATUM = \"WGS84\"" "    MAP_PROJECTION = \"UTM\"" \
  > "$out/seeds/l1g/scene.mht"
# A record of a copy into a 4100-byte file: its fields, each ended by a
# NUL, then the digests of its two pages.
{
  printf '%s\0' "tessavir copy into a file 2" /tmp/band.tif /tmp/.tessavir-1-1-band.tif 2049 1234 4100 420 \
    1000 4100 1700000000 5 2
  printf 'ABCDEFGH'
} > "$out/seeds/copy_record/record"
# And of a copy into room made ahead of its old bytes: the room's length
# and the new file's page count, then the old pages' digests and the new.
{
  printf '%s\0' "tessavir copy into a file 3" /tmp/band.tif /tmp/.tessavir-1-1-band.tif 2049 1234 4100 420 \
    1000 4100 1700000000 5 2 8192 2
  printf 'ABCDEFGHIJKLMNOP'
} > "$out/seeds/copy_record/room"
# And as a save records it now: the new file's device and inode too.
{
  printf '%s\0' "tessavir copy into a file 4" /tmp/band.tif /tmp/.tessavir-99999999-1-band.tif 2049 1234 3 420 \
    1000 3 1700000000 5 1 0 0 2049 1235
  printf 'ABCD'
} > "$out/seeds/copy_record/new-file"

export QT_QPA_PLATFORM=offscreen
# Cheaper allocations: no fill of new blocks, a small quarantine, short
# allocation stacks, memory kept rather than returned to the system.
export ASAN_OPTIONS=${ASAN_OPTIONS:-max_malloc_fill_size=0:quarantine_size_mb=16:malloc_context_size=4:allocator_release_to_os_interval_ms=-1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/fuzz/lsan-suppressions.txt:print_suppressions=0}
# One target's run, its output into its log.
fuzz() {
  local target=$1 corpus="$out/corpus/$1" limit runs
  if [ -n "${FUZZ_RUNS:-}" ]; then
    rm -rf "$corpus"
    runs=${runsOf[$target]:-$FUZZ_RUNS}
    (( runs > FUZZ_RUNS )) && runs=$FUZZ_RUNS
    limit=(-seed=1 -runs="$runs")
  else
    limit=(-max_total_time="$seconds")
  fi
  mkdir -p "$corpus"
  "$out/$target" "$corpus" "$out/${seedsOf[$target]}" "${limit[@]}" -max_len="${maxLenOf[$target]:-4096}" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/$target-" \
    > "$out/$target.log" 2>&1
}
# The targets run side by side, one per core; their logs follow in turn.
slots=${JOBS:-$(nproc)}
declare -A pidOf
for target in "${targets[@]}"; do
  while (( $(jobs -rp | wc -l) >= slots )); do wait -n || true; done
  fuzz "$target" &
  pidOf[$target]=$!
done
failed=()
for target in "${targets[@]}"; do
  wait "${pidOf[$target]}" || failed+=("$target")
  echo "== $target"
  cat "$out/$target.log"
done
if ((${#failed[@]})); then
  echo "Fuzz runs failed: ${failed[*]}" >&2
  exit 1
fi
