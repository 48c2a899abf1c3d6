#!/usr/bin/env bash
# Keeps the layers of src/ pointing downwards: every quoted include is written from src/ and
# names a folder the including folder may depend on. Prints each offending line and exits 1.
#   engine (platform)     -> platform
#   game folders          -> platform, game folders
#   scene data (scenes)   -> platform, game folders, scenes
#   front end             -> platform, frontend
#   servers               -> platform, server
#   service backends      -> platform, server, backends
#   run checks (verify)   -> platform, game folders, scenes, server, backends, verify
#   the binary (app)      -> anything
set -euo pipefail
cd "$(dirname "$0")/../src"

game="run profile world battle shop rewards tutorial sharing replay"
allowed_for() {
  case "$1" in
    platform) echo "platform" ;;
    run | profile | world | battle | shop | rewards | tutorial | sharing | replay) echo "platform $game" ;;
    scenes) echo "platform $game scenes" ;;
    frontend) echo "platform frontend" ;;
    server) echo "platform server" ;;
    backends) echo "platform server backends" ;;
    verify) echo "platform $game scenes server backends verify" ;;
    app) echo "*" ;;
    *) echo "" ;;
  esac
}

failures=0
for dir in */; do
  dir=${dir%/}
  allowed=$(allowed_for "$dir")
  if [ -z "$allowed" ]; then
    echo "layers: src/$dir/ is a folder the layer rules do not know; add it to scripts/check-layers.sh"
    failures=$((failures + 1))
    continue
  fi
  [ "$allowed" = "*" ] && continue
  while IFS=: read -r file line text; do
    [[ $text =~ \"([^\"]*)\" ]] || continue
    target=${BASH_REMATCH[1]}
    top=${target%%/*}
    if [ "$top" = "$target" ]; then
      echo "layers: src/$file:$line includes \"$target\": write includes from src/ (\"$dir/...\")"
      failures=$((failures + 1))
    elif [[ " $allowed " != *" $top "* ]]; then
      echo "layers: src/$file:$line includes \"$target\": src/$dir/ may include only: $allowed"
      failures=$((failures + 1))
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' "$dir" || true)
done

if [ "$failures" -gt 0 ]; then
  echo "layers: $failures include(s) point the wrong way (see docs/conventions.md, \"Layers\")"
  exit 1
fi
echo "layers: every include points downwards"
