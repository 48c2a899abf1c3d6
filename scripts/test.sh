#!/usr/bin/env bash
# Checks the tree's habits (formatting, layers), builds Tottle Bear and runs every test: unit
# tests, scenario tests and the front end's tests (under a virtual X server when there is no
# display).
#   scripts/test.sh              the normal build, in build/
#   scripts/test.sh --sanitize   the address + undefined-behaviour build, in build-sanitize/
#   scripts/test.sh --tsan       the thread-sanitizer build of the rooms and game-services tests,
#                                in build-tsan/
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
flags=(-DTB_TESTS=ON -DTB_BENCH=ON -DTB_SANITIZE=OFF -DTB_TSAN=OFF)
targets=()
labels=()
case "${1:-}" in
  "") ;;
  --sanitize)
    build=build-sanitize
    flags=(-DTB_TESTS=ON -DTB_BENCH=OFF -DTB_SANITIZE=ON -DTB_TSAN=OFF -DCMAKE_BUILD_TYPE=Debug)
    ;;
  --tsan)
    # The threaded parts of the game: the rooms service and client, the game-services server
    # and client. Optimised a little so the load tests finish in reasonable time.
    build=build-tsan
    flags=(-DTB_TESTS=ON -DTB_BENCH=OFF -DTB_FRONTEND=OFF -DTB_SANITIZE=OFF -DTB_TSAN=ON
           -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    targets=(--target rooms_tests game_services_tests test_engines)  # test_engines: the PostgreSQL keeper
    labels=(-L network)
    tsan="halt_on_error=1 second_deadlock_stack=1"
    [ -f tests/tsan.supp ] && tsan="$tsan suppressions=$PWD/tests/tsan.supp"
    export TSAN_OPTIONS="$tsan ${TSAN_OPTIONS:-}"
    ;;
  *)
    echo "usage: scripts/test.sh [--sanitize | --tsan]" >&2
    exit 2
    ;;
esac

scripts/install-deps.sh

# Formatting and layers first: they take a second and say exactly what is wrong.
find src tests bench \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 clang-format --dry-run -Werror
echo "format: every source file is clang-formatted"
scripts/check-layers.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" "${flags[@]}"
cmake --build "$build" -j"$jobs" "${targets[@]}"

tests=(ctest --test-dir "$build" --output-on-failure -j"$jobs" "${labels[@]}")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "${tests[@]}"
else
  "${tests[@]}"
fi
