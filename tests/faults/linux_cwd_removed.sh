#!/usr/bin/env bash
# The working folder removed while logging runs: the next append cannot
# create "mem.log" there, so one error box "I/O error 103." opens and the
# program goes on, reachable from its icon, and still ends by "Kilép".
# scenario: timeout=120
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/linux_lib.sh"
scenario_begin linux_cwd_removed

cwd="$E2E_WORK/gone"
mkdir -p "$cwd"

start_desktop || exit 1
check "program starts and ticks" launch_program "$cwd"
check "the icon docks" wait_until 10 icon_docked
set_logging 1
check "logging writes mem.log" wait_until 5 test -s "$cwd/mem.log"

rm -rf "$cwd"
check "an error box opens" wait_until 5 error_box_open
check "its message is I/O error 103 ($(last_report "$PROG_TRACE"))" \
  error_box_says 'I/O error 103'
check "its caption is the application title ($(error_box_caption))" \
  grep -qE '^[0-9]+% szabad memória$' <<<"$(error_box_caption)"
most=$(most_error_boxes_during 3)
check "one box at a time while the folder stays gone (at most $most)" test "$most" -eq 1
check "no crash: the program runs on" program_running
ticks=$(tick_count)
check "ticks go on" wait_until 5 ticks_beyond "$ticks"
check "the icon stays" icon_docked "$PROG_PID"

tray_double_click_of "$PROG_PID"
# The window was never shown before: it exists only once the click is taken.
main_shown() { window_visible "$(main_window_of "$PROG_PID")"; }
check "a double-click on the icon shows the window" wait_until 5 main_shown
check "OK closes the box" close_error_box
check "the failure goes on and is reported again" wait_until 5 error_box_open
tray_menu_choose_of "$PROG_PID" k
check "Kilép ends the program" wait_until 10 bash -c "! kill -0 $PROG_PID"
wait "$PROG_PID"
code=$?
PROG_PID=""
check "exit code 0 (was $code)" test "$code" -eq 0
scenario_end
