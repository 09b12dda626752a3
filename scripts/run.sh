#!/usr/bin/env bash
# Installs what is missing and builds everything; then starts the controller
# simulator on a loopback address and lets the probe discover it and connect.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure_and_build "$ROOT/build" -DCMAKE_BUILD_TYPE=Release

BIN=$ROOT/build/bin
address=127.0.0.2
announcement=$(mktemp)
"$BIN/qorsim" --address "$address" >"$announcement" 2>&1 &
simulator=$!
trap 'kill "$simulator" 2>/dev/null; wait "$simulator" 2>/dev/null; rm -f "$announcement"' EXIT

# The simulator prints one line once it serves (or why it cannot).
for _ in $(seq 50); do
  [ -s "$announcement" ] && break
  kill -0 "$simulator" 2>/dev/null || break
  sleep 0.1
done
cat "$announcement"
"$BIN/qorprobe" "$address"
