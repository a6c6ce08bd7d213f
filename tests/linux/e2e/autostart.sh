#!/usr/bin/env bash
# "Automatikus indítás": ticking writes the desktop entry with the quoted
# path, unticking removes it, and a registered entry is renewed at start.
# scenario:
set -u
here=$(dirname "$0")
source "$here/../../e2e/linux_driver.sh"
scenario_begin autostart

config="$E2E_WORK/xdg"
entry="$config/autostart/Kolbrix.desktop"
binary=$(readlink -f "$PIRKAMERO_BIN")

start_desktop || exit 1
check "program starts and ticks" start_program --config "$config"
check "no entry at start" test ! -e "$entry"
wait_until 10 icon_docked
check "a double-click shows the main window" show_window
tick_autostart
check "ticking writes the entry" wait_until 5 test -f "$entry"
check "Exec holds the quoted path of the program" grep -qxF "Exec=\"$binary\"" "$entry"
check "TryExec names the program" grep -qxF "TryExec=$binary" "$entry"
check "desktop-file-validate passes" desktop-file-validate "$entry"
check "the folder is private" test "$(stat -c %a "$config/autostart")" = 700
xdotool key space
check "unticking removes it" wait_until 5 test ! -e "$entry"
stop_program

# A registered entry with an old path is renewed at the next start; the
# user's own keys and comments stay.
printf '# mine\n[Desktop Entry]\nType=Application\nExec="/old/place/pirkamero"\nX-Mine=1\n' >"$entry"
check "program starts again" start_program --config "$config"
check "the entry now holds this program's path" grep -qxF "Exec=\"$binary\"" "$entry"
check "and names it in TryExec" grep -qxF "TryExec=$binary" "$entry"
check "the user's key stays" grep -qxF "X-Mine=1" "$entry"
check "the user's comment stays" grep -qxF "# mine" "$entry"
stop_program

# Switched off in the desktop's settings: not renewed, the entry untouched.
printf '[Desktop Entry]\nType=Application\nName=P\nExec="/old/place/pirkamero"\nHidden=true\n' >"$entry"
before=$(cat "$entry")
check "program starts with a switched-off entry" start_program --config "$config"
check "a switched-off entry is left as it was" test "$(cat "$entry")" = "$before"
scenario_end
