#!/usr/bin/env bash
# Runs the scenarios of the Linux edition on the desktops beside the XEmbed
# tray: StatusNotifierItem panels (a test watcher on a private session bus,
# and the real xfce4-panel), Wayland (sway) and scale 2. Exits non-zero when
# any fails. PIRKAMERO_BIN names the program (default: the release build).
set -u
here=$(cd "$(dirname "$0")" && pwd)
passed=0
failed=()
for scenario in "$@"; do
  if timeout 120 bash "$here/$scenario.sh"; then
    passed=$((passed + 1))
  else
    failed+=("$scenario")
  fi
done
echo "Linux desktops: $passed passed, ${#failed[@]} failed${failed:+ (${failed[*]})}"
((${#failed[@]} == 0))
