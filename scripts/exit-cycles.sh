#!/usr/bin/env bash
# Starts Veltrano against the demo controller again and again under Xvfb and
# stops it with SIGTERM: each cycle waits until the vector editor draws the
# job "Logo" and the job runs, then stops the program after a short random
# pause. A cycle passes when the program ends with exit code 0, without a crash
# dump and without an OpenGL release warning in its output.
#   scripts/exit-cycles.sh [--cycles N] [--hog] [--hostile FIRST-LAST]
#     --cycles N  the number of cycles (default 100)
#     --hog       the program pinned to cores 0 and 1 beside a CPU hog on the
#                 same two cores (stress-ng), as on a loaded two-core machine
#     --hostile FIRST-LAST
#                 against a hostile controller instead of the demo: each cycle
#                 serves "qorsim --hostile SEED" anew, the seeds FIRST to LAST
#                 in turn, and stops the program a short random pause after
#                 the storm of misbehaving frames is over
# The build is the one in build/ (built first, as the run command does). The
# script's exit code is 0 when every cycle passed.
if [ "${1:-}" = --inner ]; then
  set -euo pipefail
  ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
else
  source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
fi

cycles=100
hog=0
hostile=
while [ $# -gt 0 ]; do
  case $1 in
    --cycles) cycles=${2:?--cycles needs a number}; shift ;;
    --hog) hog=1 ;;
    --hostile) hostile=${2:?--hostile needs FIRST-LAST}; shift ;;
    --inner) break ;;
    *) echo "usage: $0 [--cycles N] [--hog] [--hostile FIRST-LAST]" >&2; exit 2 ;;
  esac
  shift
done
if ! [[ $cycles =~ ^[0-9]+$ ]]; then
  echo "--cycles needs a number" >&2; exit 2
fi
if [ -n "$hostile" ] && ! [[ $hostile =~ ^[0-9]+-[0-9]+$ ]]; then
  echo "--hostile needs two seeds, FIRST-LAST" >&2; exit 2
fi

BUILD=$ROOT/build
BIN=$BUILD/bin

if [ "${1:-}" != --inner ]; then
  configure_and_build "$BUILD" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$BUILD" --target NavigatorProbe -j"$JOBS" >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" "$0" --inner "$cycles" "$hog" "$hostile"
fi
cycles=$2
hog=$3
hostile=${4:-}

probe=$(find "$BUILD" -name 'libNavigatorProbe.so' -print -quit)
[ -n "$probe" ] || { echo "the navigator probe is not built" >&2; exit 1; }
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

address=127.0.0.$((RANDOM % 200 + 20))
# Serves a simulator with the given options; sets simulator and port.
serve() {
  "$BIN/qorsim" --address "$address" --discovery-port 0 --remote-control-port 0 "$@" >"$work/announcement" 2>&1 &
  simulator=$!
  pids+=($simulator)
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's|.*discovery \([0-9]*\)/udp.*|\1|p' "$work/announcement")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { cat "$work/announcement" >&2; echo "the simulator does not serve" >&2; exit 1; }
}
if [ -z "$hostile" ]; then
  serve --demo
fi

pin=()
if [ "$hog" = 1 ]; then
  stress-ng --cpu 2 --taskset 0,1 --timeout 6h >/dev/null 2>&1 &
  pids+=($!)
  pin=(taskset -c 0,1)
fi

# Reads the probe's report and drives the program with xdotool: opens "Jobs"
# in the navigator, clicks "Logo", waits until the editor draws it and starts
# the job. Exits 1 when a step is not reached in time.
cat >"$work/drive.py" <<'EOF'
import json, subprocess, sys, time
report_file = sys.argv[1]
deadline = time.monotonic() + 120

def report():
    try:
        with open(report_file) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}

def wait(accepted, seconds=None):
    end = min(deadline, time.monotonic() + seconds) if seconds else deadline
    while time.monotonic() < end:
        state = report()
        if accepted(state):
            return state
        time.sleep(0.1)
    return None

def row(state, container, text=None):
    controllers = state.get("rows", [])
    if not controllers:
        return None
    for entry in controllers[0].get("children", []):
        if entry.get("text") != container:
            continue
        if text is None:
            return entry.get("centre")
        for child in entry.get("children", []):
            if child.get("text") == text:
                return child.get("centre")
    return None

def click(at):
    subprocess.run(["xdotool", "mousemove", "--sync", str(at[0]), str(at[1]), "click", "1"], check=False)

def editor_draws(state):
    return any(editor.get("selectable", 0) > 0 for editor in state.get("editors", []))

def start_enabled(state):
    button = state.get("objects", {}).get("job_start_btn", {})
    return button.get("enabled") and button.get("visible") and "centre" in button

state = wait(lambda s: row(s, "Jobs") and start_enabled(s))
if not state:
    sys.exit("no Jobs row")
while not row(state, "Jobs", "Logo"):
    click(row(state, "Jobs"))
    subprocess.run(["xdotool", "key", "Right"], check=False)
    state = wait(lambda s: row(s, "Jobs", "Logo"), 1) or report()
    if time.monotonic() > deadline:
        sys.exit("Logo not shown")
while not editor_draws(state):
    click(row(state, "Jobs", "Logo"))
    state = wait(editor_draws, 5) or report()
    if time.monotonic() > deadline:
        sys.exit("the editor does not draw Logo")
state = wait(start_enabled)
if not state:
    sys.exit("Start not enabled")
click(state["objects"]["job_start_btn"]["centre"])
EOF

passed=0
failed=0
for cycle in $(seq "$cycles"); do
  if [ -n "$hostile" ]; then
    first=${hostile%-*}
    last=${hostile#*-}
    seed=$((first + (cycle - 1) % (last - first + 1)))
    serve --hostile "$seed"
  fi
  home=$work/home$cycle
  mkdir -p "$home/Documents/Quorvale/Veltrano/Config"
  printf '[Preferences]\nConfirmVeltranoShutdown=false\n' >"$home/Documents/Quorvale/Veltrano/Config/Veltrano.ini"
  env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" TMPDIR="$home" \
      LD_PRELOAD="$probe" VELTRANO_NAVIGATOR_PROBE="$home/report.json" \
      VELTRANO_NAVIGATOR_PROBE_OBJECTS=job_start_btn \
      "${pin[@]}" "$BIN/Veltrano" --controller "QOR#$address:$port" >"$home/output" 2>&1 &
  program=$!
  drive="driven"
  if [ -n "$hostile" ]; then
    # Until the storm is over (it starts a second after the connect).
    drive="seed $seed"
    for _ in $(seq 1200); do
      grep -q "frames sent" "$work/announcement" && break
      kill -0 "$program" 2>/dev/null || break
      sleep 0.1
    done
    grep -q "frames sent" "$work/announcement" || drive="seed $seed, no storm seen"
  else
    python3 "$work/drive.py" "$home/report.json" 2>"$home/drive" || drive="not driven: $(cat "$home/drive")"
  fi
  # Stopped at once or while the run goes on.
  sleep "0.$((RANDOM % 10))"
  kill -TERM "$program" 2>/dev/null || true
  status=0
  for _ in $(seq 1200); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program" 2>/dev/null; then
    kill -KILL "$program" 2>/dev/null || true
    status=hang
    wait "$program" 2>/dev/null || true
  else
    wait "$program" || status=$?
  fi
  if [ -n "$hostile" ]; then
    kill "$simulator" 2>/dev/null || true
    wait "$simulator" 2>/dev/null || true
  fi
  dumps=$(find "$home/Documents/Quorvale/Veltrano/Log" -name '*.dmp' 2>/dev/null | wc -l)
  warnings=$(grep -c -E 'Failed to make context current|Cannot make QOpenGLContext current' "$home/output" || true)
  if [ "$status" = 0 ] && [ "$dumps" = 0 ] && [ "$warnings" = 0 ]; then
    passed=$((passed + 1))
    rm -rf "$home"
  else
    failed=$((failed + 1))
    rm -rf "$BUILD/exit-cycle-$cycle"
    cp -r "$home" "$BUILD/exit-cycle-$cycle" 2>/dev/null || true
    echo "cycle $cycle ($drive): exit $status, $dumps crash dump(s), $warnings OpenGL warning(s);" \
         "its home and output are in $BUILD/exit-cycle-$cycle" >&2
  fi
  echo "cycle $cycle/$cycles: $drive, exit $status"
done
echo "exit cycles: $passed passed, $failed failed"
[ "$failed" = 0 ]
