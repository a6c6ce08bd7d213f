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

# The end-to-end scenarios (tests/linux/e2e/), then the desktops beside the
# XEmbed tray (tests/linux/desktops/): StatusNotifierItem panels (a test
# watcher, wrong calls from a peer, Xfce, GNOME, KDE, LXQt), Wayland
# (swaybar, waybar) and scale 2. GNOME Shell and KDE Plasma on Wayland
# (GNOME 48 and Plasma 6.3, what most of their users run now) are tested on
# Debian 13 only: the registration leaves them out elsewhere and says so.
echo "== Linux edition: end to end, panels, Wayland, scale 2"
bash scripts/test-scenarios.sh linux
