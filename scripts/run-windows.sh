#!/usr/bin/env bash
# Builds the Windows edition and starts it under Wine: on your display when
# there is one, otherwise on a virtual display with a tray host.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

have_display() { [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; }

groups=(core windows)
have_display || groups+=(desktop)
bash scripts/deps.sh "${groups[@]}"

cmake --preset windows >/dev/null
cmake --build --preset windows --target pirkamero

build=$root/build/windows
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exe=$build/src/win/pirkamero.exe
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "Preparing the Wine prefix (once)..."
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi

if have_display; then
  echo "Starting Pirkamérő on $DISPLAY. It starts hidden: its icon is in the tray."
  echo "Double-click the icon to show the window; its menu's \"Kilép\" ends it."
  exec wine "$exe"
fi

source tests/e2e/desktop.sh
program=""
# Runs to its end whatever fails: a killed program's status must not stop
# the desktop from being taken down.
cleanup() {
  set +e
  if [[ -n "$program" ]]; then
    kill "$program" 2>/dev/null
    wait "$program" 2>/dev/null
  fi
  wineserver -k 2>/dev/null
  desktop_stop
}
trap cleanup EXIT
trap 'exit 0' INT TERM

start_desktop
wine "$exe" >/dev/null 2>&1 &
program=$!
cat <<MSG
No display was found, so Pirkamérő runs on a virtual display, $DISPLAY
(Xvfb with the openbox window manager and the trayer tray host). It starts
hidden, with its icon in the tray at the bottom right.

From this terminal (another shell), for instance:
  DISPLAY=$DISPLAY import -window root shot.png       a screenshot
  DISPLAY=$DISPLAY xdotool search --name 'szabad' getwindowname
Stop it with Ctrl+C here, or: kill $$
MSG
wait "$program" || true
echo "Pirkamérő has ended."
