#!/usr/bin/env bash
# Starts Veltrano against the demo controller again and again under Xvfb and
# stops it with SIGTERM: each cycle waits until the vector editor draws the
# job "Logo" and the job runs, then stops the program after a short random
# pause. A cycle passes when the program ends with exit code 0, without a crash
# dump and without an OpenGL release warning in its output.
#   scripts/exit-cycles.sh [--cycles N] [--hog] [--hostile FIRST-LAST | --wizard]
#     --cycles N  the number of cycles (default 100)
#     --hog       the program pinned to cores 0 and 1 beside a CPU hog on the
#                 same two cores (stress-ng), as on a loaded two-core machine
#     --hostile FIRST-LAST
#                 against a hostile controller instead of the demo: each cycle
#                 serves "qorsim --hostile SEED" anew, the seeds FIRST to LAST
#                 in turn, and stops the program a short random pause after
#                 the storm of misbehaving frames is over
#     --wizard    instead of the editor and the job, walks the scan field
#                 correction wizard's "2,5D" road to its 2D focus page and
#                 stops the program there, with the wizard's charts open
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
wizard=0
while [ $# -gt 0 ]; do
  case $1 in
    --cycles) cycles=${2:?--cycles needs a number}; shift ;;
    --hog) hog=1 ;;
    --hostile) hostile=${2:?--hostile needs FIRST-LAST}; shift ;;
    --wizard) wizard=1 ;;
    --inner) break ;;
    *) echo "usage: $0 [--cycles N] [--hog] [--hostile FIRST-LAST | --wizard]" >&2; exit 2 ;;
  esac
  shift
done
if ! [[ $cycles =~ ^[0-9]+$ ]]; then
  echo "--cycles needs a number" >&2; exit 2
fi
if [ -n "$hostile" ] && ! [[ $hostile =~ ^[0-9]+-[0-9]+$ ]]; then
  echo "--hostile needs two seeds, FIRST-LAST" >&2; exit 2
fi
if [ -n "$hostile" ] && [ "$wizard" = 1 ]; then
  echo "--hostile and --wizard exclude each other" >&2; exit 2
fi

BUILD=$ROOT/build
BIN=$BUILD/bin

if [ "${1:-}" != --inner ]; then
  configure_and_build "$BUILD" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$BUILD" --target NavigatorProbe -j"$JOBS" >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" "$0" --inner "$cycles" "$hog" "$wizard" "$hostile"
fi
cycles=$2
hog=$3
wizard=$4
hostile=${5:-}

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

# The wizard's road to its 2D focus page, as the end-to-end case walks it:
# Controller > Manage scan field correction, Create, the "2,5D" type, the
# preliminary focus and the pincushion page calculated, on to the 2D focus
# page with its chart. Exits 1 when a page is not reached in time.
cat >"$work/wizard.py" <<'EOF'
import json, subprocess, sys, time
report_file = sys.argv[1]
deadline = time.monotonic() + 180
NEXT = "__qt__passive_wizardbutton1"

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

def entry(state, name):
    return state.get("objects", {}).get(name, {})

def shown(state, name):
    return bool(entry(state, name).get("visible"))

def usable(state, name):
    return shown(state, name) and bool(entry(state, name).get("enabled")) and "centre" in entry(state, name)

def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def click(at):
    # Without a window manager nothing keeps the wizard above the main window.
    xdotool("search", "--name", "^Manage Scan Field Correction$", "windowraise")
    xdotool("mousemove", "--sync", str(at[0]), str(at[1]), "click", "1")

def click_object(name):
    state = wait(lambda s: usable(s, name))
    if not state:
        sys.exit(name + " not usable")
    click(entry(state, name)["centre"])

def next_until(name):
    # A click while the page still settles may miss: Next again until it shows.
    while time.monotonic() < deadline:
        click_object(NEXT)
        if wait(lambda s: shown(s, name), 15):
            return
    sys.exit(name + " never showed")

def popup_entry(state, start):
    for item in state.get("popupMenu", []):
        if item.get("text", "").replace("&", "").startswith(start):
            return item
    return None

def connected(state):
    rows = state.get("topRows", [])
    return ("barCentre" in entry(state, "menu_Controller") and len(rows) == 1 and rows[0].get("selected")
            and bool(state.get("rows")) and bool(state["rows"][0].get("children")))

if not wait(connected):
    sys.exit("not connected")
while not shown(report(), "rb_Create"):
    click(entry(report(), "menu_Controller")["barCentre"])
    state = wait(lambda s: popup_entry(s, "Manage scan field correction"), 5)
    if state:
        click(popup_entry(state, "Manage scan field correction")["centre"])
    wait(lambda s: shown(s, "rb_Create"), 5)
    if time.monotonic() > deadline:
        sys.exit("no wizard")
click_object("rb_Create")
next_until("FOpticalPathPage")
next_until("rb_3DflatField")
# On its indicator: a radio button takes clicks on its indicator and text only.
while not entry(report(), "rb_3DflatField").get("checked"):
    state = wait(lambda s: usable(s, "rb_3DflatField"))
    if not state or time.monotonic() > deadline:
        sys.exit("the 2,5D type stays unchecked")
    box = entry(state, "rb_3DflatField")
    click([box["topLeft"][0] + 8, box["topLeft"][1] + box["size"][1] // 2])
    wait(lambda s: entry(s, "rb_3DflatField").get("checked"), 3)
next_until("FSpecifyParamsPage")
next_until("CInitFocusPage")
next_until("CInitFocusMeasurePage")
click_object("CInitFocusMeasurePage/btn_calc")
if not wait(lambda s: usable(s, NEXT)):
    sys.exit("the preliminary focus is not calculated")
next_until("FExec2DTestmarkPage")
next_until("C2DTestmarkMeasurePage")
if not wait(lambda s: entry(s, "C2DTestmarkMeasurePage/tableView").get("cells")):
    sys.exit("no pincushion squares")
click_object("C2DTestmarkMeasurePage/btn_calc")
if not wait(lambda s: "X Galvo Offset" in entry(s, "C2DTestmarkMeasurePage/te_status").get("text", "")):
    sys.exit("the pincushion is not calculated")
next_until("CFocus2DTestmark")
next_until("CFocus2DMeasurePage")
if not wait(lambda s: shown(s, "CFocus2DMeasurePage/ChartWidget")):
    sys.exit("no 2D focus chart")
EOF
wizard_objects=menu_Controller,__qt__passive_wizardbutton1,rb_Create,rb_3DflatField,FOpticalPathPage
wizard_objects+=,FSpecifyParamsPage,CInitFocusPage,CInitFocusMeasurePage,CInitFocusMeasurePage/btn_calc
wizard_objects+=,FExec2DTestmarkPage,C2DTestmarkMeasurePage,C2DTestmarkMeasurePage/tableView
wizard_objects+=,C2DTestmarkMeasurePage/btn_calc,C2DTestmarkMeasurePage/te_status,CFocus2DTestmark
wizard_objects+=,CFocus2DMeasurePage,CFocus2DMeasurePage/ChartWidget
probe_objects=job_start_btn
if [ "$wizard" = 1 ]; then
  probe_objects=$wizard_objects
fi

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
      VELTRANO_NAVIGATOR_PROBE_OBJECTS="$probe_objects" \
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
  elif [ "$wizard" = 1 ]; then
    drive="on the 2D focus page"
    python3 "$work/wizard.py" "$home/report.json" 2>"$home/drive" || drive="not walked: $(cat "$home/drive")"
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
