#!/usr/bin/env bash
# The Windows edition with its working folder removed while logging runs:
# one error box "I/O error 103.", no crash, the icon and the window still
# answer, "Kilép" still ends the program.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/windows_lib.sh"
scenario_begin windows_cwd_removed

cwd="$E2E_WORK/gone"
mkdir -p "$cwd"
start_desktop || exit 1
start_program "$cwd" || { echo "FAIL - the program did not start"; exit 1; }
require "the icon docks" wait_until 10 icon_docked
require "logging on from the tray menu" set_logging 1
check "logging writes mem.log" wait_until 10 lines_beyond "$cwd/mem.log" 0

rm -rf "$cwd"
check "an error box opens" wait_until 10 one_error_box
check "it reads \"I/O error 103.\"" error_box_says "I/O error 103."
check "captioned with the application title ($(error_box_caption))" \
  grep -qE '^[0-9]+% szabad memória$' <<<"$(error_box_caption)"
most=$(most_error_boxes_during 3)
check "one box at a time (at most $most)" test "$most" -eq 1
check "no crash: the program runs on" program_running
check "the icon stays" icon_docked
check "the window shows on request" show_window
check "and hides" hide_main
check "OK closes the box" close_error_box
check "the failure goes on and is reported again" wait_until 10 one_error_box
check "OK closes it" close_error_box
# Kilép is chosen while the next box is open, as one box at a time means no
# other opens meanwhile: a box that opens while the tray menu is up leaves
# the menu drawn but no longer answering, and the choice of the item would
# be lost.
check "and opens the next box" wait_until 10 one_error_box
check "Kilép ends the program" quit_program
scenario_end
