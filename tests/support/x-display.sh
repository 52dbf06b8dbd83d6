#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb) of the size given, with Qt
# on xcb. The server itself picks a display number no other server holds,
# so that many such runs may start at the same moment.
# On a busy machine a server may be slow to come up, or never answer. It is
# asked until it answers, within a generous while; one that has not answered
# by then is given up and another started, a few times over, each on a
# display number of its own: the one given up holds its number until the
# next has taken another. When none answers, the run says what each did.
#   x-display.sh [WIDTHxHEIGHT] command [args...]
# X_DISPLAY_TRIES (3) and X_DISPLAY_PATIENCE (seconds a server has to
# answer, 60) change the waits.
set -euo pipefail
size=1600x1200
if [[ ${1:-} =~ ^[0-9]+x[0-9]+$ ]]; then size=$1; shift; fi
tries=${X_DISPLAY_TRIES:-3}
patience=${X_DISPLAY_PATIENCE:-60}
dir=$(mktemp -d)
server=
given_up=()
# Ends a server: asked to, then, after five seconds, made to.
stop() {
  kill "$1" 2> /dev/null || return 0
  for _ in $(seq 1 50); do
    kill -0 "$1" 2> /dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2> /dev/null || true
  wait "$1" 2> /dev/null || true
}
stop_given_up() {
  for pid in "${given_up[@]}"; do stop "$pid"; done
  given_up=()
}
cleanup() {
  if [ -n "$server" ]; then stop "$server"; fi
  stop_given_up
  rm -rf "$dir"
}
trap cleanup EXIT
# Only this run's clients may connect: the server takes every cookie of its
# authority file, whatever display the entry names.
export XAUTHORITY=$dir/authority
: > "$XAUTHORITY"
cookie=$(mcookie)
xauth -q add :0 MIT-MAGIC-COOKIE-1 "$cookie"

# What each server did that did not answer, for the message at the end.
seen=

# Starts a server (try $1) and waits until a client's request on its display
# is answered: true then, with DISPLAY set; false, with what it did in
# `seen`, when it ended or did not answer in time (then it is given up).
start_server() {
  local try=$1 numberFile=$dir/display-$1 log=$dir/server-$1.log
  local number='' line outcome signal status=0 began=$SECONDS
  : > "$numberFile"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -auth "$XAUTHORITY" 3> "$numberFile" > "$log" 2>&1 &
  server=$!
  outcome="it gave no display number in $patience s"
  while ((SECONDS - began < patience)); do
    # It writes its number, and the line's end, once it takes connections.
    if [ -z "$number" ] && read -r line < "$numberFile" && [[ $line =~ ^[0-9]+$ ]]; then
      number=$line
      outcome="display :$number did not answer in $patience s"
      xauth -q add ":$number" MIT-MAGIC-COOKIE-1 "$cookie"
      stop_given_up
    fi
    if [ -n "$number" ] && timeout 20 xdpyinfo -display ":$number" > /dev/null 2>&1; then
      export DISPLAY=":$number"
      return 0
    fi
    if ! kill -0 "$server" 2> /dev/null; then
      wait "$server" 2> /dev/null || status=$?
      if ((status > 128)) && signal=$(kill -l $((status - 128)) 2> /dev/null); then
        outcome="it was ended by SIG$signal"
      else
        outcome="it ended with exit status $status"
      fi
      outcome+=" after $((SECONDS - began)) s${number:+ on display :$number}"
      server=
      break
    fi
    sleep 0.2
  done
  if [ -n "$server" ]; then
    given_up+=("$server")
    server=
    outcome+="; it was given up"
  fi
  seen+="  server $try of $tries: $outcome; it said:"$'\n'
  if [ -s "$log" ]; then seen+=$(tail -n 20 "$log" | sed 's/^/    /')$'\n'; else seen+="    (nothing)"$'\n'; fi
  return 1
}

started=
for try in $(seq 1 "$tries"); do
  if start_server "$try"; then
    started=1
    break
  fi
done
if [ -z "$started" ]; then
  echo "x-display.sh: the X server did not start:" >&2
  printf '%s' "$seen" >&2
  exit 1
fi
if [ -n "$seen" ]; then
  echo "x-display.sh: the X server on $DISPLAY answered after these did not:" >&2
  printf '%s' "$seen" >&2
fi
export QT_QPA_PLATFORM=xcb
rc=0
"$@" || rc=$?
exit "$rc"
