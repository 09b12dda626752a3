#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure_and_build "$ROOT/build" -DCMAKE_BUILD_TYPE=Release

# Most Release cases wait on sockets, timers and child processes and leave the
# cores about 40 % idle: the benchmarks and the sanitizer build compile meanwhile at
# the lowest priority, so they take only what the cases leave. Their output is
# shown once the cases are through. The sanitizer build (AddressSanitizer with
# LeakSanitizer, and UndefinedBehaviorSanitizer) covers the libraries that parse
# bytes from outside, TLV_CAL with its threads, QorWidgets, which formats
# controller messages and error tables, and the chosen cases of the program and
# the plug-in, gl cases included (docs/testing.md; the program's code and the
# plug-in's at -O1, cmake/BuildFlags.cmake).
builds_log=$ROOT/build/benchmarks-and-sanitizer-build.log
set -m # its own process group, so that an interrupted command stops it too
(
  renice -n 19 -p "$BASHPID" >/dev/null
  cmake --build "$ROOT/build" --target benchmarks -j"$JOBS"
  configure_and_build "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVELTRANO_SANITIZE=ON \
      -DVELTRANO_BUILD_GUI=OFF -DVELTRANO_BUILD_BENCHMARKS=OFF \
      "-DVELTRANO_QT_LIBRARIES=TLV_CAL;QorWidgets;Veltrano3;VeltranoPlugins" \
      "-DVELTRANO_QT_GL_TESTS=QorWidgets;Veltrano3;VeltranoPlugins"
) >"$builds_log" 2>&1 &
builds=$!
set +m
trap 'kill -- -"$builds" 2>/dev/null || true' EXIT

status=0
# One X server for the OpenGL tests; the others use the offscreen platform.
# The Release cases run twice as many at once as there are cores; the sanitizer
# cases compute, one per core.
xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" \
    ctest --test-dir "$ROOT/build" -j"$((JOBS * 2))" --output-on-failure || status=1

# The cases are through, so the builds need no longer give way to them: beside a
# CPU hog, a build at the lowest priority would hardly move. Raising a priority
# takes the right to do so; without it the builds keep theirs.
renice -n "$(nice)" -g "$builds" >/dev/null 2>&1 || true
echo "The benchmarks and the sanitizer build, built beside the Release cases:"
tail -n +1 --pid="$builds" -f "$builds_log"
if ! wait "$builds"; then
  echo "The benchmarks or the sanitizer build failed (output above)." >&2
  exit 1
fi
trap - EXIT
# The sanitizer cases' options (leak suppressions in scripts/sanitizers/lsan.supp,
# each with its reason) are in their CTest environment, so that a case run by
# hand sees the same. The offscreen cases run without an X server, so that no
# OpenGL driver is loaded there; the gl cases one at a time under their own X
# server, as in the Release run.
echo "The sanitizer cases:"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
env -u DISPLAY ctest --test-dir "$ROOT/build-asan" -LE gl -j"$JOBS" --output-on-failure || status=1
xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" \
    ctest --test-dir "$ROOT/build-asan" -L gl --output-on-failure || status=1
exit $status
