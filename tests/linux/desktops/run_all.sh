#!/usr/bin/env bash
# Runs the scenarios of the Linux edition on the desktops beside the XEmbed
# tray: StatusNotifierItem panels (a test watcher on a private session bus,
# and the real xfce4-panel), Wayland (sway) and scale 2. Exits non-zero when
# any fails. PIRKAMERO_BIN names the program (default: the release build).
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/runner.sh"
for scenario in "$@"; do
  run "$scenario" 300
done
finish "Linux desktops"
