#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instaleaza.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
if [ -x build/tools/verifica_traduceri ]; then
  build/tools/verifica_traduceri --raport
fi
cd build
ctest --output-on-failure -j"$(nproc)"
