#!/usr/bin/env bash
# End to end: the machine-wide Run value names only a copy that standard
# users cannot change. A copy in a folder everyone may write is refused
# with an error box and the box goes back; a copy in a folder only its
# owner may write is registered.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/windows_driver.sh"

run_value() { wine reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Kolbrix /f; }
scenario_cleanup() { run_value >/dev/null 2>&1; }
scenario_begin
run_value >/dev/null 2>&1

# Starts the copy at $1 and ticks its autostart box, hidden as it starts.
start_copy_and_tick() {
  (cd "$(dirname "$1")" && exec wine "$1" >/dev/null 2>&1) &
  PROGRAM_PID=$!
  wait_until 30 main_window_id || return 1
  wait_until 10 box_there || return 1
  probe press class:PirkameroTForm1 'Automatikus indítás'
}
box_there() { probe texts class:PirkameroTForm1 | grep -qxF $'Button\tAutomatikus indítás'; }
box_state() { probe check class:PirkameroTForm1 'Automatikus indítás'; }
quoted() { echo "\"$(winepath -w "$1" 2>/dev/null | tr -d '\r')\""; }
registered_as() { run_key | grep -qF "REG_SZ    $1"; }
absent() { ! run_key | grep -q Kolbrix; }

mkdir -p "$work/open" "$work/closed"
cp "$PIRKAMERO_EXE" "$work/open/pirkamero.exe"
cp "$PIRKAMERO_EXE" "$work/closed/pirkamero.exe"
chmod 777 "$work/open"
chmod 755 "$work/closed"
chmod 755 "$work/open/pirkamero.exe" "$work/closed/pirkamero.exe"

start_copy_and_tick "$work/open/pirkamero.exe"
check "ticking it in a folder everyone may write brings an error box" wait_until 10 one_error_box
why="Cannot set data for 'Kolbrix': users other than administrators can change the program or its folder"
# The error box ends a text with a full stop.
check "which says why" error_box_says "$why."
check "no Run value is written" absent
probe press 'class:#32770' OK
unticked() { [[ $(box_state) == 0 ]]; }
check "the box goes back" wait_until 5 unticked
stop_program

start_copy_and_tick "$work/closed/pirkamero.exe"
check "a copy in a folder only its owner may write is registered" \
  wait_until 10 registered_as "$(quoted "$work/closed/pirkamero.exe")"
check "without an error box" test "$(error_box_count)" -eq 0
stop_program

scenario_end e2e_autostart_copy
