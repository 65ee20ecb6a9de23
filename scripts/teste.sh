#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instaleaza.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
# One compile job per core, but no more than the memory holds (about 1.5 GB each).
mem_kb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo)
jobs=$(( mem_kb / 1500000 )); [ "$jobs" -lt 1 ] && jobs=1
[ "$jobs" -gt "$(nproc)" ] && jobs=$(nproc)
cmake --build build -j"$jobs"
if [ -x build/tools/verifica_traduceri ]; then
  build/tools/verifica_traduceri --raport
fi
cd build
ctest --output-on-failure -j"$(nproc)"
