#!/usr/bin/env bash
# scripts/install-packages.sh NAME PACKAGE...: installs those of the Debian packages that are
# missing, for this machine's architecture (or for all), and tells it as NAME ("setup: installing
# ..."). Runs apt-get through sudo when not root. Does nothing when all are present. The set-up
# scripts share it.
set -euo pipefail

name=$1
shift

# Installed for this machine's architecture (or for all): a machine that also holds another
# architecture's copy (a cross-build's arm64 libraries) lists one status line per architecture.
native=$(dpkg --print-architecture)
missing=()
for p in "$@"; do
  statuses=$(dpkg-query -W -f='${Architecture} ${Status}\n' "$p" 2>/dev/null || true)
  grep -qxE "($native|all) install ok installed" <<<"$statuses" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "$name: installing ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "$name: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "$name: done"
