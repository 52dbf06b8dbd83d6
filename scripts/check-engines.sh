#!/usr/bin/env bash
# Engines stand apart from the main window: under the engine folders only
# the commands (files named *Command*) and the forms (*Form*) may include
# app/MainWindow.h; everything else sees session/Session.h and
# session/Feedback.h.
set -euo pipefail
cd "$(dirname "$0")/.."
engines=(session raster formats imageops writers pansharpen geometry radiometry spectral gapfill batch
         classify enhance fourier)
found=0
for folder in "${engines[@]}"; do
  [ -d "src/$folder" ] || continue
  while IFS= read -r file; do
    case "$(basename "$file")" in *Command*|*Form*) continue ;; esac
    echo "engine file includes the main window: $file"
    found=1
  done < <(grep -rlE '#include "app/MainWindow\.h"' "src/$folder" || true)
done
exit "$found"
