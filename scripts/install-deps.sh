#!/usr/bin/env bash
# Installs the Debian packages Tottle Bear builds, runs and tests with.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev
  libsqlite3-dev libnotify-dev libenet-dev libmsgpack-cxx-dev libcpp-httplib-dev libssl-dev libsodium-dev nlohmann-json3-dev
  libboost-dev libicu-dev zlib1g-dev
  libpqxx-dev libhiredis-dev postgresql redis-server
  libstb-dev fonts-dejavu-core
  dbus-daemon
  xvfb xauth libgl1-mesa-dri mesa-utils
  clang libclang-rt-14-dev clang-format libtsan2
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
