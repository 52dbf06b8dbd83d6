#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb) of the size given, with Qt
# on xcb. The server itself picks a display number no other server holds,
# so that many such runs may start at the same moment.
#   x-display.sh [WIDTHxHEIGHT] command [args...]
set -euo pipefail
size=1600x1200
if [[ ${1:-} =~ ^[0-9]+x[0-9]+$ ]]; then size=$1; shift; fi
dir=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2> /dev/null || true
    wait "$server" 2> /dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
# Only this run's clients may connect: the server takes every cookie of its
# authority file, whatever display the entry names.
export XAUTHORITY=$dir/authority
: > "$XAUTHORITY"
cookie=$(mcookie)
xauth -q add :0 MIT-MAGIC-COOKIE-1 "$cookie"
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -auth "$XAUTHORITY" 3> "$dir/display" > "$dir/server.log" 2>&1 &
server=$!
if ! read -r -t 60 number < "$dir/display"; then
  echo "x-display.sh: the X server did not start; it said:" >&2
  tail -n 20 "$dir/server.log" >&2
  exit 1
fi
xauth -q add ":$number" MIT-MAGIC-COOKIE-1 "$cookie"
export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
rc=0
"$@" || rc=$?
exit "$rc"
