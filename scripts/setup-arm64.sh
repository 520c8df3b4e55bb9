#!/usr/bin/env bash
# Installs what `make test-arm64` needs: Debian's aarch64 cross compiler, user-mode emulation, and
# the arm64 builds of the libraries the game links. Not part of scripts/setup.sh's default set.
#
# Adding the arm64 architecture makes apt consider arm64 packages; an arm64 -dev package must be the
# same version as its host twin. Before installing, apt is asked (simulation) whether the install
# would upgrade or remove any installed host package; if it would, nothing is installed and the
# script stops with the packages named. Safe to run again: it does nothing when all are present.
set -euo pipefail

host_packages=(g++-aarch64-linux-gnu qemu-user-static)
arm64_packages=(
  libsdl2-dev libepoxy-dev libstb-dev libbullet-dev libopenal-dev libsndfile1-dev libsqlite3-dev
  libfreetype-dev libglu1-mesa-dev libgtest-dev libgmock-dev
)
wanted=("${host_packages[@]}")
for p in "${arm64_packages[@]}"; do wanted+=("$p:arm64"); done

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup-arm64: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
added_arch=false
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "setup-arm64: adding the arm64 architecture"
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
  added_arch=true
fi
"${sudo_cmd[@]}" apt-get update -qq

# What the install would do, asked first: only new packages may come in. An arm64 library must be
# the very version of its installed host twin; where apt would rather upgrade the host package to a
# newer one, the arm64 twin is asked for at the installed version instead, and apt asked again.
request=("${missing[@]}")
touched=""
for _ in 1 2 3 4 5 6; do
  plan=$(apt-get -s install --no-install-recommends "${request[@]}" 2>&1) || { touched="$plan"; break; }
  touched=$(grep -E '^Remv |^Inst [^ ]+ \[' <<<"$plan" || true)
  [[ -z "$touched" ]] && break
  pinned=false
  while read -r _ name old _; do
    twin="${name%%:*}:arm64=${old//[\[\]]/}"
    if [[ "$name" != *:arm64 && " ${request[*]} " != *" $twin "* ]]; then
      request+=("$twin")
      pinned=true
    fi
  done < <(grep -E '^Inst [^ ]+ \[' <<<"$plan")
  $pinned || break
done
if [[ -n "$touched" ]]; then
  echo "setup-arm64: installing ${missing[*]} would upgrade or remove installed packages; nothing installed:" >&2
  sed 's/^/  /' <<<"$touched" >&2
  if $added_arch; then
    "${sudo_cmd[@]}" dpkg --remove-architecture arm64
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  exit 1
fi
echo "setup-arm64: installing ${request[*]}"
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${request[@]}" >/dev/null
echo "setup-arm64: done"
