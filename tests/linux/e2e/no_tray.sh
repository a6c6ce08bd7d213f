#!/usr/bin/env bash
# Without a tray host the window is shown at start and its close button
# minimises it; once a tray host appears the icon docks and closing hides.
# scenario:
set -u
here=$(dirname "$0")
source "$here/../../e2e/linux_driver.sh"
scenario_begin no_tray

wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
iconic() { test "$(wm_state "$1")" = Iconic; }

start_desktop --no-tray || exit 1
check "program starts and ticks" start_program
check "the window is shown at start" wait_until 10 main_window_exists
win=$(main_window)
check "and mapped" wait_until 5 window_visible "$win"
sleep 0.6
click_close_button "$win"
check "close minimises it" wait_until 5 iconic "$win"
check "the program runs on" program_running

tray_start || exit 1
check "the icon docks once a tray host runs" wait_until 10 icon_docked
icon_double_click
check "a double-click shows the window again" wait_until 5 window_visible "$win"
sleep 0.5
click_close_button "$win"
check "now close hides it" wait_until 5 bash -c "! xwininfo -id $win | grep IsViewable >/dev/null"
check "hidden, not minimised" test "$(wm_state "$win")" != Iconic
scenario_end
