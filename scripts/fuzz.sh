#!/usr/bin/env bash
# Builds the libFuzzer programs with clang and runs each for the given number
# of seconds (default 60), all at once. Each works on its own corpus under
# build-fuzz/corpus, started from the seeds in fuzz/corpus; an input that
# fails is saved in fuzz/crashes/<target>, where the test command replays it.
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SECONDS_EACH=${1:-60}
shift || true
BUILD="$ROOT/build-fuzz"
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(TagFrameFuzzer WordStreamFuzzer DiscoveryReplyFuzzer)
fi

CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELTRANO_BUILD_FUZZERS=ON -DVELTRANO_BUILD_GUI=OFF -DVELTRANO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD" --target "${TARGETS[@]}"

pids=()
for target in "${TARGETS[@]}"; do
  corpus="$BUILD/corpus/$target"
  crashes="$ROOT/fuzz/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  cp -n "$ROOT/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
  "$BUILD/fuzzers/$target" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
      -artifact_prefix="$crashes/" "$corpus" >"$BUILD/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!TARGETS[@]}"; do
  target=${TARGETS[$i]}
  if wait "${pids[$i]}"; then result=passed; else result=FAILED; status=1; fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/$target.log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$BUILD/$target.log")
  files=$(find "$BUILD/corpus/$target" -type f | wc -l)
  bytes=$(du -sb "$BUILD/corpus/$target" | cut -f1)
  echo "$target: $result, ${execs:-?} executions, ${speed:-?}/s, corpus $files files ($bytes bytes); log $BUILD/$target.log"
done
exit $status
