#!/usr/bin/env bash
# Installs what is missing, builds once with clang and the address and
# undefined-behaviour sanitizers, runs a short fixed-seed fuzz run of every
# fuzz target, then every test headless under the sanitizers. The one build
# (build-fuzz/) serves both. Beside it, at the lowest priority, the program
# is built as the README's run command builds it (g++, no precompiled
# header), so that a source that does not include what it uses fails here.
set -euo pipefail
cd "$(dirname "$0")/.."
SETUP_BUILD=0 scripts/setup.sh
scripts/check-engines.sh
mkdir -p build
nice -n 19 scripts/setup.sh tessavir > build/run-command-build.log 2>&1 &
runBuild=$!
export QT_QPA_PLATFORM=offscreen
build=build-fuzz
tests/fuzz/configure-build.sh "$build"
ninja -C "$build" -j"$(nproc)"
FUZZ_BUILD=$build FUZZ_RUNS=${FUZZ_RUNS:-3000} tests/fuzz/run-brief.sh
# One test more than there are cores: the tests on a real X server spend
# much of their time waiting for the window manager.
# Tests of allocation failure need a failing allocation to return null.
# Leaks fail a test, as they fail a fuzz run; the system libraries' own
# caches are suppressed. The sanitizer clears its shadow of a large block
# by writing it, not by mapping fresh pages (which costs the system more).
LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan-suppressions.txt:print_suppressions=0 \
ASAN_OPTIONS=allocator_may_return_null=1:max_malloc_fill_size=0:detect_leaks=1:clear_shadow_mmap_threshold=1073741824 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$build" --output-on-failure -j"$(( $(nproc) + 1 ))" --timeout 300
if ! wait "$runBuild"; then
  cat build/run-command-build.log
  echo "The README's run command does not build the program." >&2
  exit 1
fi
