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
  # again until it holds the screen.
  managed() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null) == *"window id"* ]]; }
  wmlog=$(mktemp)
  trap 'rm -f "$wmlog"' EXIT
  wm=
  for _ in $(seq 1 600); do
    managed && break
    if [ -z "$wm" ] || ! kill -0 "$wm" 2> /dev/null; then
      openbox --sm-disable >> "$wmlog" 2>&1 &
      wm=$!
    fi
    sleep 0.1
  done
  if ! managed; then
    echo "real-desktop.sh: the window manager did not start on $DISPLAY; it said:" >&2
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
