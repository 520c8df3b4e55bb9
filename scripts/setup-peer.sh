#!/usr/bin/env bash
# Installs the peer engine the sim scene is compared with (bench/peer/, scripts/bench-peer.sh):
# Debian's headless Godot 3 run-time. Not part of the default set-up: only the comparison needs it.
# Runs apt-get through sudo when not root; does nothing when it is installed.
set -euo pipefail
exec bash "$(dirname "$0")/install-packages.sh" setup-peer godot3-server
