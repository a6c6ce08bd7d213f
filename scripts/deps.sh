#!/usr/bin/env bash
# Installs the Debian packages a step needs, when any of them is missing.
# Usage: scripts/deps.sh GROUP...   (core, windows, linux, desktop, bench, faults)
set -euo pipefail

packages_of() {
  case "$1" in
    core) echo cmake g++ make libgtest-dev libgmock-dev clang-format ;;
    windows) echo g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 fonts-wine ;;
    linux) echo qt6-base-dev qt6-base-dev-tools libgl-dev fonts-liberation2 ;;
    desktop) echo xvfb xauth xdotool trayer openbox x11-utils imagemagick fonts-dejavu-core locales ;;
    bench) echo libbenchmark-dev gkrellm ;;
    faults) echo util-linux mount ;;
    *) echo "deps.sh: unknown group '$1'" >&2; exit 2 ;;
  esac
}

wanted=()
for group in "$@"; do
  read -r -a pkgs <<<"$(packages_of "$group")"
  wanted+=("${pkgs[@]}")
done

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
