#!/usr/bin/env bash
# Engines stand apart from the windows.
# 1. Under the engine folders only the commands (files named *Command*) and
#    the forms (*Form*) may include app/MainWindow.h; everything else sees
#    session/Session.h and session/Feedback.h.
# 2. Readers and engines (session, raster, formats, imageops) include no
#    feature's dialog or command: what they need of a dialog comes as a
#    parameter or a settings struct, what they tell one goes through Session
#    or Feedback. The shared dialogs of app/ and the image windows of
#    display/, which the readers draw in, are no feature's dialogs.
set -euo pipefail
cd "$(dirname "$0")/.."
engines=(session raster formats imageops writers pansharpen geometry radiometry spectral gapfill batch
         classify enhance fourier)
readers=(session raster formats imageops)
features='batch|classify|composite|display|enhance|fourier|gapfill|geometry|pansharpen|radiometry|spectral|writers'
imageWindows='display/(ImageForm[0-9]*|RGBForm|RGBComparisonForm)\.h'
found=0
for folder in "${engines[@]}"; do
  [ -d "src/$folder" ] || continue
  while IFS= read -r file; do
    case "$(basename "$file")" in *Command*|*Form*) continue ;; esac
    echo "engine file includes the main window: $file"
    found=1
  done < <(grep -rlE '#include "app/MainWindow\.h"' "src/$folder" || true)
done
for folder in "${readers[@]}"; do
  [ -d "src/$folder" ] || continue
  while IFS=: read -r file include; do
    case "$(basename "$file")" in *Command*|*Form*) continue ;; esac
    if [[ "$include" =~ \"(($features)/[A-Za-z0-9_/]*(Form|Dialog|InputBox|Command)[A-Za-z0-9_]*\.h)\" ]]; then
      header="${BASH_REMATCH[1]}"
      [[ "$header" =~ ^$imageWindows$ ]] && continue
      echo "reader or engine file includes a feature's dialog or command: $file ($header)"
      found=1
    fi
  done < <(grep -rHE '^#include "' "src/$folder" || true)
done
exit "$found"
