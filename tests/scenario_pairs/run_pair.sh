#!/usr/bin/env bash
# Two headless games that meet on the rooms server the first one starts inside itself:
#   run_pair.sh TOTTLEBEAR FOLDER
# runs FOLDER/host.scn with a rooms server on a free port of its own, reads the address the
# host prints (`print field #RoomController RoomController serverAddress`), then runs
# FOLDER/guest.scn against it. Both pace their frames by the wall clock (--realtime). Exits 0
# when both scenarios held every check.
set -uo pipefail
game=$1
folder=$2
work=$(mktemp -d)
trap 'kill "$host" 2>/dev/null; rm -rf "$work"' EXIT

"$game" --headless --realtime --data-dir "$work/host" --scenario "$folder/host.scn" \
  >"$work/host.out" 2>"$work/host.err" &
host=$!
port=""
for _ in $(seq 1 600); do
  port=$(sed -n 's/.*serverAddress","value":"127\.0\.0\.1:\([0-9]*\)".*/\1/p' "$work/host.out" | head -1)
  [ -n "$port" ] && break
  sleep 0.05
done
if [ -z "$port" ]; then
  echo "the host game told no rooms server"; cat "$work/host.out" "$work/host.err"; exit 1
fi
"$game" --headless --realtime --data-dir "$work/guest" --set "rooms.server=127.0.0.1:$port" \
  --scenario "$folder/guest.scn" >"$work/guest.out" 2>&1
guest_status=$?
wait "$host"
host_status=$?
echo "--- host"; grep -v '^exeBattle' "$work/host.out"
echo "--- guest"; grep -v '^exeBattle' "$work/guest.out"
[ "$host_status" -eq 0 ] && [ "$guest_status" -eq 0 ]
