#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-engines.sh
export QT_QPA_PLATFORM=offscreen
# A short, repeatable fuzz run of the TIFF reader first (clang, sanitizers).
FUZZ_RUNS=${FUZZ_RUNS:-3000} tests/fuzz/run-brief.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
