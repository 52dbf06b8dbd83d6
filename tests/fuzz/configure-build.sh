#!/usr/bin/env bash
# Configures the clang build with the sanitizers and the fuzz targets in the
# folder given: one build for the fuzz runs and for the test suite under the
# sanitizers (scripts/test.sh).
# Debug information is line tables only (the sanitizers' stack traces still
# give file and line) and the common headers are precompiled: the build is
# most of the time CI spends. lld links the large test programs faster.
set -euo pipefail
cd "$(dirname "$0")/../.."
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
linker=()
if command -v ld.lld > /dev/null; then
  linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
fi
CC=clang CXX=clang++ cmake -S . -B "$1" -G Ninja -DTESSAVIR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DTESSAVIR_PCH=ON -DTESSAVIR_TESTS_UNOPTIMISED=ON \
  -DBUILD_SHARED_LIBS=ON "${launcher[@]}" "${linker[@]}" "${@:2}" -Wno-dev > /dev/null
