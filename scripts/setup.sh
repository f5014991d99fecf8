#!/usr/bin/env bash
# Installs the Debian packages vrun needs to build, test and run. Safe to run again:
# when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  clang libclang-rt-dev
  libsdl2-dev libepoxy-dev libgl1-mesa-dri zlib1g-dev libstb-dev libimgui-dev
  nlohmann-json3-dev libcli11-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2
  libgtest-dev libgmock-dev libbenchmark-dev libpng-dev liblua5.4-dev
  libsndfile1-dev libmpg123-dev libfluidsynth-dev timgm6mb-soundfont
  xvfb xauth matchbox-window-manager
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
