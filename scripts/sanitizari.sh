#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-san/ and runs it through ctest; any finding fails the run. Run it
# before resolving any issue that touches C++. Extra arguments go to ctest (for
# example: -R Formule); the replays of every fuzz harness over its seeds and
# past failures (the tests Fuzz.*) run whatever they select.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instaleaza.sh
dir=${QUILVANE_SAN_DIR:-build-san}
# gcc leaves a double converted to an integer outside its range out of
# "undefined": it is asked for by name.
flags="-fsanitize=address,undefined,float-cast-overflow"
flags+=" -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DQUILVANE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-O1 $flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
# Sanitized objects are large: fewer jobs than the normal build.
mem_kb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo)
jobs=$(( mem_kb / 2500000 )); [ "$jobs" -lt 1 ] && jobs=1
[ "$jobs" -gt "$(nproc)" ] && jobs=$(nproc)
jobs=${QUILVANE_SAN_JOBS:-$jobs}
cmake --build "$dir" -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
cd "$dir"
# A sanitized test process takes several times the memory of a normal one:
# as many at once as compile jobs.
ctest --output-on-failure -j"$jobs" "$@"
if [ $# -gt 0 ]; then
  ctest --output-on-failure -j"$jobs" -R '^Fuzz\.'
fi
