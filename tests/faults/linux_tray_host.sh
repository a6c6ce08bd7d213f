#!/usr/bin/env bash
# The tray host absent at start and started later: the icon docks once it
# runs. The tray host killed and started again while the program runs, at
# once (a crash and a quick restart) and after a pause (a panel restarted
# slowly): the icon comes back each time, and the program stays reachable
# meanwhile (its window is shown while there is no tray host).
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/linux_lib.sh"
scenario_begin linux_tray_host

start_desktop --no-tray || exit 1
check "program starts without a tray host" launch_program "$E2E_WORK"
check "no icon is docked" no_icon_docked
check "the window is shown instead" wait_until 10 main_window_exists_of "$PROG_PID"
win=$(main_window_of "$PROG_PID")
check "and mapped" wait_until 5 window_visible "$win"

tray_start || exit 1
check "absent at start, started later: the icon docks" wait_until 10 icon_docked "$PROG_PID"
click_close_button "$win"
check "with the icon docked the close button hides the window" wait_until 5 window_hidden "$win"

# A crash of the tray host and an immediate restart.
kill -9 "$DESKTOP_TRAY_PID"
wait "$DESKTOP_TRAY_PID" 2>/dev/null
DESKTOP_TRAY_PID=""
tray_start || exit 1
check "killed and restarted at once: the icon comes back" wait_until 10 icon_docked "$PROG_PID"
tray_double_click_of "$PROG_PID"
check "a double-click on the new icon shows the window" wait_until 5 main_window_shown_of "$PROG_PID"
win=$(main_window_of "$PROG_PID")
click_close_button "$win"
wait_until 5 window_hidden "$win"

# The tray host gone for a while, then back.
tray_stop
check "with the tray host gone the window is shown" wait_until 10 main_window_shown_of "$PROG_PID"
win=$(main_window_of "$PROG_PID")
check "the program runs on" program_running
tray_start || exit 1
check "started again after a pause: the icon comes back" wait_until 10 icon_docked "$PROG_PID"
check "exactly one icon of the program is docked" test "$(tray_icon_count)" -eq 1
click_close_button "$win"
check "the close button hides the window again" wait_until 5 window_hidden "$win"
tray_menu_choose_of "$PROG_PID" a
check "the new icon's menu works (Ablakban)" wait_until 5 main_window_shown_of "$PROG_PID"
win=$(main_window_of "$PROG_PID")
scenario_end
