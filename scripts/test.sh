#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure_and_build "$ROOT/build" -DCMAKE_BUILD_TYPE=Release
# The libraries that parse bytes from outside, TLV_CAL with its threads and
# QorWidgets, which formats controller messages and error tables, run once more
# under AddressSanitizer and UndefinedBehaviorSanitizer.
configure_and_build "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVELTRANO_SANITIZE=ON \
    -DVELTRANO_BUILD_GUI=OFF -DVELTRANO_BUILD_BENCHMARKS=OFF "-DVELTRANO_QT_LIBRARIES=TLV_CAL;QorWidgets"

status=0
# One X server for the OpenGL tests; the others use the offscreen platform.
# Most Release cases wait on sockets, timers and child processes, so twice as
# many run as there are cores; the sanitizer cases compute, one per core.
xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" \
    ctest --test-dir "$ROOT/build" -j"$((JOBS * 2))" --output-on-failure || status=1
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$ROOT/build-asan" -j"$JOBS" --output-on-failure || status=1
exit $status
