#!/usr/bin/env bash
# Builds the libFuzzer programs with clang and runs each for the given number
# of seconds (default 60), at most FUZZ_JOBS of them at once (default 3), at
# low priority. Each works on its own corpus under build-fuzz/corpus, started
# from the seeds in fuzz/corpus; an input that fails is saved in
# fuzz/crashes/<target>, where the test command replays it. Every input gets
# at most 2 GB and 10 seconds; an UndefinedBehaviorSanitizer report stops the
# run as a crash does (by itself it would only be printed, its input lost).
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SECONDS_EACH=${1:-60}
shift || true
BUILD="$ROOT/build-fuzz"
JOBS=${FUZZ_JOBS:-3}
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(TagFrameFuzzer WordStreamFuzzer DiscoveryReplyFuzzer ControllerStreamFuzzer KovlinkReadersFuzzer
           SvgImportFuzzer DxfImportFuzzer HpglImportFuzzer IgesImportFuzzer PylImportFuzzer CsvImportFuzzer
           WidgetTablesFuzzer ZipPackageFuzzer ShellTextFuzzer CalReadersFuzzer SshReadersFuzzer
           QmdImageCodecFuzzer QmdStreamFuzzer QmdDecodersFuzzer
           RecordingCsvFuzzer CorrectionFilesFuzzer ProgramFilesFuzzer MessageDatabaseFuzzer ControllerFilesFuzzer
           SystemUpdateFuzzer BackchannelStreamFuzzer SavedStateFuzzer)
fi

# Every Qt deliverable that has fuzz targets is configured, so that each
# target the list names is defined; only the named targets are built.
CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
    -DVELTRANO_BUILD_FUZZERS=ON -DVELTRANO_BUILD_GUI=OFF -DVELTRANO_BUILD_BENCHMARKS=OFF \
    "-DVELTRANO_QT_LIBRARIES=TLV_CAL;QorWidgets;Veltrano3;VeltranoPlugins" >/dev/null

# A target that is unknown or does not build is named and left out; the others
# are built and run all the same, and the exit status tells of it.
status=0
known=$(ninja -C "$BUILD" -t targets all | sed -n 's/^\([A-Za-z0-9_]*\): .*/\1/p')
buildable=()
for target in "${TARGETS[@]}"; do
  if grep -qx "$target" <<<"$known"; then
    buildable+=("$target")
  else
    echo "$target: NOT BUILT, no such target in $BUILD"
    status=1
  fi
done
if [ ${#buildable[@]} -gt 0 ]; then
  nice cmake --build "$BUILD" -j4 --target "${buildable[@]}" -- -k 0 || true
fi
# Asked again one at a time: a target that built has nothing left to do, one
# that did not fails again, at once or where it failed.
TARGETS=()
for target in "${buildable[@]}"; do
  if nice cmake --build "$BUILD" -j4 --target "$target" >/dev/null 2>&1; then
    TARGETS+=("$target")
  else
    echo "$target: NOT BUILT, see the build output above"
    status=1
  fi
done

run() {
  local target=$1
  local corpus="$BUILD/corpus/$target"
  local crashes="$ROOT/fuzz/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  cp -n "$ROOT/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 nice "$BUILD/fuzzers/$target" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" >"$BUILD/$target.log" 2>&1
}

declare -A pid_of
report() {
  local target=$1 result=$2
  local execs speed files bytes
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/$target.log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$BUILD/$target.log")
  files=$(find "$BUILD/corpus/$target" -type f | wc -l)
  bytes=$(du -sb "$BUILD/corpus/$target" | cut -f1)
  echo "$target: $result, ${execs:-?} executions, ${speed:-?}/s, corpus $files files ($bytes bytes); log $BUILD/$target.log"
}
finish() {
  local target=$1
  if wait "${pid_of[$target]}"; then report "$target" passed; else report "$target" FAILED; status=1; fi
  unset "pid_of[$target]"
}

queue=("${TARGETS[@]}")
running=()
for target in "${queue[@]}"; do
  if [ ${#running[@]} -ge "$JOBS" ]; then
    finish "${running[0]}"
    running=("${running[@]:1}")
  fi
  run "$target" &
  pid_of[$target]=$!
  running+=("$target")
done
for target in "${running[@]}"; do
  finish "$target"
done
exit $status
