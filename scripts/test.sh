#!/usr/bin/env bash
# Builds Tottle Bear and runs every test: unit tests, scenario tests and the front end's tests
# (under a virtual X server when there is no display).
#   scripts/test.sh              the normal build, in build/
#   scripts/test.sh --sanitize   the address + undefined-behaviour build, in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
flags=(-DTB_TESTS=ON -DTB_BENCH=ON -DTB_SANITIZE=OFF)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  flags=(-DTB_TESTS=ON -DTB_BENCH=OFF -DTB_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi

scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" "${flags[@]}"
cmake --build "$build" -j"$jobs"

tests=(ctest --test-dir "$build" --output-on-failure -j"$jobs")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "${tests[@]}"
else
  "${tests[@]}"
fi
