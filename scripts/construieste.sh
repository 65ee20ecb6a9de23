#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/. Extra arguments
# go to the build (for example: --target quilvane).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instaleaza.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
# One compile job per core, but no more than the memory holds (about 1.5 GB each).
mem_kb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo)
jobs=$(( mem_kb / 1500000 )); [ "$jobs" -lt 1 ] && jobs=1
[ "$jobs" -gt "$(nproc)" ] && jobs=$(nproc)
cmake --build build -j"$jobs" "$@"
