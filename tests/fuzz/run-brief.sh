#!/usr/bin/env bash
# Builds the fuzz targets in their own clang build folder, writes the seed
# corpora and fuzzes each target in turn for about a minute.
# Usage: tests/fuzz/run-brief.sh [seconds]
# With FUZZ_RUNS set, each runs that many inputs from a fixed seed and a fresh
# corpus instead, so that the same tree gives the same run (CI uses this).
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
)
read -r -a targets <<< "${FUZZ_TARGETS:-tiff_open_fuzzer png_display_fuzzer bmp_display_fuzzer jpeg_display_fuzzer open_probe_fuzzer}"

tests/fuzz/configure-build.sh "$build"
ninja -C "$build" -j"${JOBS:-$(nproc)}" "${targets[@]}" tiff_seed_corpus picture_seed_corpus
mkdir -p "$out/seeds/tiff" "$out/seeds/pictures"
"$out/tiff_seed_corpus" "$out/seeds/tiff"
"$out/picture_seed_corpus" "$out/seeds/pictures"

export QT_QPA_PLATFORM=offscreen
# Cheaper allocations: no fill of new blocks, a small quarantine, short
# allocation stacks, memory kept rather than returned to the system.
export ASAN_OPTIONS=${ASAN_OPTIONS:-max_malloc_fill_size=0:quarantine_size_mb=16:malloc_context_size=4:allocator_release_to_os_interval_ms=-1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/fuzz/lsan-suppressions.txt:print_suppressions=0}
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  if [ -n "${FUZZ_RUNS:-}" ]; then
    rm -rf "$corpus"
    limit=(-seed=1 -runs="$FUZZ_RUNS")
  else
    limit=(-max_total_time="$seconds")
  fi
  mkdir -p "$corpus"
  echo "== $target"
  "$out/$target" "$corpus" "$out/${seedsOf[$target]}" "${limit[@]}" -max_len=4096 \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/$target-"
done
