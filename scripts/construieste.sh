#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/. Extra arguments
# go to the build (for example: --target quilvane).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instaleaza.sh
# QUILVANE_WERROR=ON (as .ci/run sets it) makes a warning in our code fail the build.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUILVANE_WERROR="${QUILVANE_WERROR:-OFF}" >/dev/null
# One compile job per core, but no more than the memory holds (about 1.5 GB each).
mem_kb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo)
jobs=$(( mem_kb / 1500000 )); [ "$jobs" -lt 1 ] && jobs=1
[ "$jobs" -gt "$(nproc)" ] && jobs=$(nproc)
cmake --build build -j"$jobs" "$@"
