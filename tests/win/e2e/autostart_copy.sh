#!/usr/bin/env bash
# End to end: the machine-wide Run value names only a copy that no one but
# the system and administrators can change. Wine makes every file's owner
# the user who runs it and gives him full control, so here every copy is
# one that another user could replace: a tick, in a folder everyone may
# write as in one only its owner may, is refused with an error box, the
# Run value stays as it was and the box goes back. Such a copy leaves
# another copy's registration alone at start, and unticking still removes
# it. That a copy that may be registered is, is the Run key's own test and
# the controller's, with rights faked.
# scenario: timeout=180
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/windows_driver.sh"

run_value() { wine reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Kolbrix /f; }
scenario_cleanup() { run_value >/dev/null 2>&1; }
scenario_begin e2e_autostart_copy
start_desktop || exit 1
run_value >/dev/null 2>&1

# Starts the copy at $1, hidden as it starts, and waits for its controls.
start_copy() {
  (cd "$(dirname "$1")" && exec wine "$1" >/dev/null 2>&1) &
  PROG_PID=$!
  wait_until 30 main_window_id || return 1
  wait_until 10 box_there
}
box_there() { probe texts class:PirkameroTForm1 | grep -qxF $'Button\tAutomatikus indítás'; }
box_is() { [[ $(probe check class:PirkameroTForm1 'Automatikus indítás') == "$1" ]]; }
tick() { probe press class:PirkameroTForm1 'Automatikus indítás'; }
registered_as() { run_key | grep -qF "REG_SZ    $1"; }
absent() { ! run_key | grep -q Kolbrix; }

mkdir -p "$E2E_WORK/open" "$E2E_WORK/closed"
cp "$PIRKAMERO_EXE" "$E2E_WORK/open/pirkamero.exe"
cp "$PIRKAMERO_EXE" "$E2E_WORK/closed/pirkamero.exe"
chmod 777 "$E2E_WORK/open"
chmod 755 "$E2E_WORK/closed"
chmod 755 "$E2E_WORK/open/pirkamero.exe" "$E2E_WORK/closed/pirkamero.exe"

why="Cannot set data for 'Kolbrix': users other than administrators can change the program or its folder"
declare -A copies=([open]="in a folder everyone may write" [closed]="in a folder only its owner may write")
for folder in open closed; do
  where=${copies[$folder]}
  check "$where: the copy starts" start_copy "$E2E_WORK/$folder/pirkamero.exe" || { stop_program; continue; }
  check "$where: the box starts unticked" box_is 0
  tick
  check "$where: ticking it brings an error box" wait_until 10 one_error_box
  # The error box ends a text with a full stop.
  check "$where: which says why" error_box_says "$why."
  check "$where: no Run value is written" absent
  check "$where: OK closes the box" close_error_box
  check "$where: the box goes back" wait_until 5 box_is 0
  check "$where: still no Run value" absent
  check "$where: the program runs on" program_running
  stop_program
done

# Another copy's registration: shown, left as it is, and removed by unticking.
other='"C:\Program Files\Pirkamero\pirkamero.exe"'
wine reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Kolbrix /t REG_SZ \
  /d "$other" /f >/dev/null 2>&1
check "another copy is registered" registered_as "$other"
check "a copy that may not be registered starts" start_copy "$E2E_WORK/closed/pirkamero.exe"
check "its box shows the registration" box_is 1
check "which it leaves as it is" registered_as "$other"
check "without an error box" test "$(error_box_count)" -eq 0
tick
check "unticking removes it" wait_until 10 absent
check "the box is unticked" wait_until 5 box_is 0
check "still without an error box" test "$(error_box_count)" -eq 0
stop_program

scenario_end
