#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Runs apt-get through sudo when not root. Safe to run again: it does nothing when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache make lld
  libsdl2-dev libepoxy-dev libstb-dev libbullet-dev libopenal-dev libsndfile1-dev libsqlite3-dev
  nlohmann-json3-dev libglm-dev libfreetype-dev fonts-dejavu-core libglu1-mesa-dev
  python3
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 libegl1 libgles2
)
exec bash "$(dirname "$0")/install-packages.sh" setup "${packages[@]}"
