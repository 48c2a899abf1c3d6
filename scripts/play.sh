#!/usr/bin/env bash
# Builds Tottle Bear and starts the game in a window. Extra arguments go to the game
# (see `build/src/tottlebear --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target tottlebear tottlebear-server
exec build/src/tottlebear "$@"
