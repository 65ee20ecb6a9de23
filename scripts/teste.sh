#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/construieste.sh
build/tools/verifica_traduceri --raport
cd build
ctest --output-on-failure -j"$(nproc)"
