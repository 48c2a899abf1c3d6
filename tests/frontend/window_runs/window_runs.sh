#!/usr/bin/env bash
# A screenshot run in a window under a scenario, on a data folder of its own:
#   window_runs.sh TOTTLEBEAR SCENARIO
# passes when the scenario holds, the picture is written, and the run's cache (the font atlas)
# lies in the data folder's "cache" while the user's own cache folder stays untouched.
set -uo pipefail
game=$1
scenario=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" \
  "$game" --data-dir "$work/data" --screenshot "$work/shot.png" --frames 1 --scenario "$scenario"
status=$?
fail=0
if [ "$status" -ne 0 ]; then echo "the window run ended with status $status"; fail=1; fi
if [ ! -s "$work/shot.png" ]; then echo "no screenshot written"; fail=1; fi
if [ ! -e "$work/data/cache/font-atlas.bin" ]; then echo "no cache under the data folder"; fail=1; fi
if [ -e "$work/home/.cache/tottlebear" ]; then
  echo "the user's cache folder was written:"; find "$work/home/.cache/tottlebear"; fail=1
fi
[ "$fail" -eq 0 ] && echo "window run: scenario, picture and cache all in place"
exit "$fail"
