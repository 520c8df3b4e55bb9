#!/usr/bin/env bash
# Installs the peer engine the sim scene is compared with (bench/peer/, scripts/bench-peer.sh):
# Debian's headless Godot 3 run-time. Not part of the default set-up: only the comparison needs it.
# Runs apt-get through sudo when not root; does nothing when it is installed.
set -euo pipefail

package=godot3-server
if dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -qx "install ok installed"; then exit 0; fi

echo "setup-peer: installing $package"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup-peer: need root or sudo to install $package" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$package" >/dev/null
echo "setup-peer: done"
