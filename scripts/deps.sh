#!/usr/bin/env bash
# Installs the Debian packages a step needs, when any of them is missing.
# Usage: scripts/deps.sh GROUP...
#   (core, windows, linux, desktop, sni, wayland, panels, package, debcheck, fuzz, bench,
#   faults)
set -euo pipefail

# The names that differ between releases, chosen here only: the runtime of
# the default clang, and the kded that loads the desktop's tray watcher
# (Plasma 6 loads it into kded6).
llvm=14 kded=kded5
case "$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")" in
  trixie) llvm=19 kded=kded6 ;;
esac

packages_of() {
  case "$1" in
    core) echo cmake g++ make libgtest-dev libgmock-dev clang-format ;;
    windows) echo g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 fonts-wine ;;
    linux) echo qt6-base-dev qt6-base-dev-tools libgl-dev fonts-liberation2 desktop-file-utils ;;
    desktop) echo xvfb xauth xdotool trayer openbox x11-utils x11-xserver-utils imagemagick fonts-dejavu-core locales procps at-spi2-core python3-pyatspi ;;
    sni) echo dbus dbus-x11 python3-dbus python3-gi libdbusmenu-tools xfce4-panel dunst ;;
    # makoctl talks to mako through systemd's busctl.
    wayland) echo sway grim qt6-wayland wtype mako-notifier systemd ;;
    panels) echo gnome-shell gnome-shell-extension-appindicator gjs libglib2.0-bin plasma-workspace \
      plasma-desktop kwin-x11 $kded kactivitymanagerd wmctrl lxqt-panel waybar ;;
    package) echo dpkg-dev fakeroot nsis zip unzip mmdebstrap "$(packages_of debcheck)" ;;
    # What tests/package/linux.sh checks an installed .deb with.
    debcheck) echo lintian appstream groff desktop-file-utils libglib2.0-bin python3 python3-gi \
      gir1.2-glib-2.0 ;;
    fuzz) echo clang libclang-rt-$llvm-dev llvm qt6-base-dev libdbus-1-dev pkg-config ;;
    bench) echo libbenchmark-dev gkrellm xosview conky-std wmmemload fontconfig ;;
    faults) echo util-linux mount python3 ;;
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
# Several stages may install at once: wait for the package lock, not fail.
lock=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${lock[@]}" update -q
"${sudo[@]}" apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
