#!/usr/bin/env bash
# Runs a command as on a user's desktop: an X server of its own of the size
# given (x-display.sh), with a window manager (openbox) managing the windows,
# and Qt on xcb.
#   real-desktop.sh [WIDTHxHEIGHT] command [args...]
set -euo pipefail
if [ "${1:-}" = --inside ]; then
  shift
  # The manager is up once it has claimed the screen. On a busy machine its
  # first connection may fail ("Failed to open the display"): it is started
  # again until it holds the screen, for a minute at most (timed by the
  # clock: each question to the server may itself take a while then).
  managed() { [[ $(timeout 20 xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null) == *"window id"* ]]; }
  wmlog=$(mktemp)
  trap 'rm -f "$wmlog"' EXIT
  wm=
  starts=0
  while ! managed && ((SECONDS < 60)); do
    if [ -z "$wm" ] || ! kill -0 "$wm" 2> /dev/null; then
      openbox --sm-disable >> "$wmlog" 2>&1 &
      wm=$!
      starts=$((starts + 1))
    fi
    sleep 0.1
  done
  if ! managed; then
    running="not running"
    if kill -0 "$wm" 2> /dev/null; then running="running"; fi
    echo "real-desktop.sh: the window manager did not claim $DISPLAY in $SECONDS s" \
         "(started $starts times, the last one $running); it said:" >&2
    tail -n 20 "$wmlog" >&2
    exit 1
  fi
  rc=0
  "$@" || rc=$?
  kill "$wm" 2> /dev/null || true
  wait "$wm" 2> /dev/null || true
  exit "$rc"
fi
size=1600x1200
if [[ ${1:-} =~ ^[0-9]+x[0-9]+$ ]]; then size=$1; shift; fi
exec "$(dirname "$0")/x-display.sh" "$size" "$0" --inside "$@"
