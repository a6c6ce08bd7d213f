#!/usr/bin/env bash
# "Automatikus indítás": ticking writes the desktop entry with the quoted
# path, unticking removes it, and a registered entry is renewed at start.
set -u
here=$(dirname "$0")
source "$here/../../e2e/desktop.sh"
source "$here/e2e_lib.sh"

config="$E2E_WORK/xdg"
entry="$config/autostart/Kolbrix.desktop"
binary=$(readlink -f "$PIRKAMERO_BIN")

scenario_begin autostart
check "program starts and ticks" start_program --config "$config"
check "no entry at start" test ! -e "$entry"
wait_until 10 icon_docked
tray_double_click
wait_until 10 main_window_exists
win=$(main_window)
wait_until 5 window_visible "$win"
xdotool windowactivate --sync "$win" 2>/dev/null
sleep 0.3
# The first activation gives the focus to TrackBar1; four tabs reach CheckBox2.
xdotool key Tab Tab Tab Tab space
check "ticking writes the entry" wait_until 5 test -f "$entry"
check "Exec holds the quoted path of the program" grep -qxF "Exec=\"$binary\"" "$entry"
check "the folder is private" test "$(stat -c %a "$config/autostart")" = 700
xdotool key space
check "unticking removes it" wait_until 5 test ! -e "$entry"
stop_program

# A registered entry with an old path is renewed at the next start.
printf '[Desktop Entry]\nType=Application\nExec="/old/place/pirkamero"\n' >"$entry"
check "program starts again" start_program --config "$config"
check "the entry now holds this program's path" grep -qxF "Exec=\"$binary\"" "$entry"
e2e_finish autostart
