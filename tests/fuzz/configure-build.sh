#!/usr/bin/env bash
# Configures the clang build with the sanitizers and the fuzz targets in the
# folder given: one build for the fuzz runs and for the test suite under the
# sanitizers (scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B "$1" -G Ninja -DTESSAVIR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_SHARED_LIBS=ON "${launcher[@]}" -Wno-dev > /dev/null
