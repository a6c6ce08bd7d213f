#!/usr/bin/env bash
# Builds the Linux edition and starts it: on the user's display when there
# is one, otherwise on a virtual display with a tray host.
set -euo pipefail
cd "$(dirname "$0")/.."

groups=(core linux)
[[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] || groups+=(desktop)
bash scripts/deps.sh "${groups[@]}"
cmake --preset release >/dev/null
cmake --build --preset release -j2 --target pirkamero
program="$PWD/build/release/src/linux/pirkamero"

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "Starting Pirkamérő on your display. It lives in the tray: click its icon"
  echo "on a panel (double-click it on an XEmbed tray) to show the window;"
  echo "right-click it and choose \"Kilép\" to end it."
  exec "$program"
fi

source tests/e2e/desktop.sh
start_desktop
"$program" &
pid=$!
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  desktop_stop
}
trap stop EXIT
trap 'exit 0' INT TERM
echo "No display found: Pirkamérő runs on a virtual display $DISPLAY (Xvfb with"
echo "openbox and the tray host trayer), as process $pid."
echo "Look at it with: DISPLAY=$DISPLAY import -window root shot.png"
echo "Stop it with Ctrl+C here, or: kill $$"
wait "$pid"
