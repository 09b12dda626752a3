#!/usr/bin/env bash
# Installs what is missing and builds everything; then serves the controller
# simulator on a loopback address and starts Veltrano connected to it.
#   scripts/run.sh                           on the user's display
#   scripts/run.sh --headless [--seconds N]  under Xvfb; with --seconds the
#       program is stopped with SIGTERM after N seconds and its exit code is
#       the script's
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

headless=0
seconds=
while [ $# -gt 0 ]; do
  case $1 in
    --headless) headless=1 ;;
    --seconds) seconds=${2:?--seconds needs a number}; shift ;;
    *) echo "usage: $0 [--headless [--seconds N]]" >&2; exit 2 ;;
  esac
  shift
done
if [ -n "$seconds" ] && ! [[ $seconds =~ ^[0-9]+$ ]]; then
  echo "--seconds needs a number" >&2; exit 2
fi

configure_and_build "$ROOT/build" -DCMAKE_BUILD_TYPE=Release

BIN=$ROOT/build/bin
address=127.0.0.2
work=$(mktemp -d)
"$BIN/qorsim" --address "$address" --demo >"$work/announcement" 2>&1 &
simulator=$!
trap 'kill "$simulator" 2>/dev/null; wait "$simulator" 2>/dev/null; rm -rf "$work"' EXIT

# The simulator prints one line once it serves (or why it cannot).
for _ in $(seq 50); do
  [ -s "$work/announcement" ] && break
  kill -0 "$simulator" 2>/dev/null || break
  sleep 0.1
done
cat "$work/announcement"
port=$(sed -n 's|.*discovery \([0-9]*\)/udp.*|\1|p' "$work/announcement")
[ -n "$port" ] || { echo "the simulator does not serve" >&2; exit 1; }

# The user's own option file: a stop from outside (SIGTERM, Ctrl+C) asks no
# quit question, and preference changes of the run are kept.
program=("$BIN/Veltrano" --controller "QOR#$address:$port")
echo "Veltrano: connecting to QOR#$address:$port"

if [ "$headless" = 0 ]; then
  "${program[@]}"
  exit $?
fi

# The wrapper records the program's process id (exec keeps it) for SIGTERM.
xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" \
  bash -c 'echo $$ >"$0"; exec "$@"' "$work/pid" "${program[@]}" &
runner=$!
if [ -n "$seconds" ]; then
  sleep "$seconds"
  if kill -0 "$runner" 2>/dev/null && [ -s "$work/pid" ]; then
    kill -TERM "$(cat "$work/pid")" 2>/dev/null || true
  fi
fi
status=0
wait "$runner" || status=$?
echo "Veltrano: exit code $status"
exit "$status"
