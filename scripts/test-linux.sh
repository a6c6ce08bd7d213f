#!/usr/bin/env bash
# The Linux edition's tests: builds the release preset, runs its Qt Test
# suites (offscreen) and the end-to-end scenarios on a virtual desktop.
# Installs what it needs first. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh core linux desktop sni wayland panels

echo "== Linux edition: build (release)"
cmake --preset release >/dev/null
cmake --build --preset release -j2

echo "== Linux edition: Qt Test"
ctest --test-dir build/release -R '^linux\.' --output-on-failure

echo "== Linux edition: end to end"
PIRKAMERO_BIN="$PWD/build/release/src/linux/pirkamero" bash tests/linux/e2e/run_all.sh

# GNOME Shell and KDE Plasma on Wayland (GNOME 48 and Plasma 6.3, what most
# of their users run now) are tested on Debian 13; Debian 12's run stays as
# it is.
desktops=(session_bus late_panel dropped_item wrong_calls xfce_panel gnome_shell plasma lxqt_panel wayland waybar scale2)
wayland_desktops="swaybar, waybar"
if [[ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" == trixie ]]; then
  desktops+=(gnome_wayland plasma_wayland)
  wayland_desktops+=", GNOME Shell, KDE Plasma"
fi
echo "== Linux edition: panels (a test watcher, wrong calls from a peer, Xfce, GNOME, KDE, LXQt), Wayland ($wayland_desktops), scale 2"
PIRKAMERO_BIN="$PWD/build/release/src/linux/pirkamero" bash tests/linux/desktops/run_all.sh "${desktops[@]}"
