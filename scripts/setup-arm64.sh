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
# the very version of its installed host twin (Multi-Arch: same); where apt would rather upgrade the
# host package, the arm64 twin is asked for at the installed version, if the archive still has it,
# and apt asked again. A host package whose installed version has no arm64 build blocks the install.
request=("${missing[@]}")
touched=""
no_twin=()
for _ in 1 2 3 4 5 6; do
  plan=$(apt-get -s install --no-install-recommends "${request[@]}" 2>&1) || { touched=$(grep '^E:' <<<"$plan"); break; }
  touched=$(grep -E '^Remv |^Inst [^ ]+ \[' <<<"$plan" || true)
  [[ -z "$touched" ]] && break
  pinned=0
  no_twin=()
  while read -r _ name old _; do
    base=${name%%:*}
    version=${old//[\[\]]/}
    offered=$(apt-cache madison "$base:arm64" 2>/dev/null | awk '{print $3}' | sort -u | tr '\n' ' ')
    [[ -z "$offered" ]] && continue # a host-only package, upgraded along with one of the others
    if grep -qwF -- "$version" <<<"$offered"; then
      [[ " ${request[*]} " == *" $base:arm64=$version "* ]] && continue
      request+=("$base:arm64=$version")
      pinned=$((pinned + 1))
    else
      no_twin+=("$base $version (arm64 has only: ${offered% })")
    fi
  done < <(grep -E '^Inst [^ ]+ \[' <<<"$plan")
  [[ $pinned -eq 0 ]] && break
done
if [[ -n "$touched" ]]; then
  echo "setup-arm64: installing the arm64 packages would upgrade or remove installed host packages; nothing installed." >&2
  if [[ ${#no_twin[@]} -gt 0 ]]; then
    echo "setup-arm64: these installed host packages have no arm64 build of the same version in the archive:" >&2
    printf '  %s\n' "${no_twin[@]}" >&2
    echo "setup-arm64: upgrade them on the host first (apt-get upgrade), then run make test-arm64 again." >&2
  else
    sed 's/^/  /' <<<"$touched" >&2
  fi
  if $added_arch; then
    "${sudo_cmd[@]}" dpkg --remove-architecture arm64
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  exit 1
fi
echo "setup-arm64: installing ${request[*]}"
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${request[@]}" >/dev/null
echo "setup-arm64: done"
