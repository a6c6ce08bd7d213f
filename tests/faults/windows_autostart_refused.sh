#!/usr/bin/env bash
# The Windows edition where the machine's Run key may be read but not
# written (its rights changed by key_rights.exe, as a locked-down machine's
# policy would). The program starts without a word and its autostart box
# shows what the key holds; a click that cannot take effect is reported in
# a box and the check box goes back to the truth; the key is left as it was.
# A tick is refused before the key is tried: under Wine every copy is one
# that its user, who owns it, could replace. Unticking meets the key.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/windows_lib.sh"
scenario_begin windows_autostart_refused
key_rights() { wine "$KEY_RIGHTS_EXE" "$1" </dev/null 2>/dev/null | tr -d '\r'; }
give_back() {
  key_rights allow >/dev/null
  wine reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Kolbrix /f >/dev/null 2>&1
}
scenario_on_exit give_back

registered() { run_key | grep -qF "REG_SZ    $quoted"; }
absent() { ! run_key | grep -q Kolbrix; }
autostart_is() { [[ $(probe check class:PirkameroTForm1 'Automatikus indítás') == "$1" ]]; }
click_autostart() { click_main 184 176; }

# refused_click NAME BEFORE MESSAGE: the box shows BEFORE; a click on it is
# refused with MESSAGE and the box shows BEFORE again.
refused_click() {
  local name=$1 before=$2 message=$3 caption
  check "$name: no box at start" no_error_box
  check "$name: the autostart box shows the key's state" autostart_is "$before"
  require "$name: the window shows" show_window
  click_autostart
  check "$name: an error box opens" wait_until 10 one_error_box
  check "$name: it reads \"$message\"" error_box_says "$message"
  caption=$(error_box_caption)
  check "$name: captioned with the application title ($caption)" \
    grep -qE '^[0-9]+% szabad memória$' <<<"$caption"
  check "$name: OK closes it" close_error_box
  check "$name: the autostart box is back to the key's state" wait_until 5 autostart_is "$before"
  check "$name: the program runs on" program_running
}

# Wine's session starts with the first Wine program: after the display.
start_desktop || exit 1
quoted="\"$(winepath -w "$PIRKAMERO_EXE" 2>/dev/null | tr -d '\r')\""
wine reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Kolbrix /f >/dev/null 2>&1
require "the Run key refuses writes" test "$(key_rights deny)" = refused
start_program "$E2E_WORK" || { echo "FAIL - the program did not start"; exit 1; }
require "the icon docks" wait_until 10 icon_docked
sleep 1
refused_click "not registered, ticked" 0 \
  "Cannot set data for 'Kolbrix': users other than administrators can change the program or its folder."
check "nothing was written" absent
check "Kilép ends the program" quit_program
stop_program

require "the key writable for a moment" test "$(key_rights allow)" = writable
wine reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Kolbrix /t REG_SZ \
  /d "$quoted" /f >/dev/null 2>&1
require "the program registered" registered
require "the Run key refuses writes again" test "$(key_rights deny)" = refused
start_program "$E2E_WORK" || { echo "FAIL - the program did not start again"; exit 1; }
require "the icon docks" wait_until 10 icon_docked
sleep 1
refused_click "registered, unticked" 1 "Failed to delete data for 'Kolbrix'"
check "the value is still there" registered
check "Kilép ends the program" quit_program
scenario_end
