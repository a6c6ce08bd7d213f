#!/usr/bin/env bash
# End to end: a copy started in the system folder, as the Run key starts
# one at log-on, logs into the user's profile folder, as the Start-menu
# shortcut has it, and not into System32.
# scenario: timeout=180
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/windows_driver.sh"

prefix=$(realpath "$WINEPREFIX")
system32=$prefix/drive_c/windows/system32
profile=""
# A log that was there before is kept aside and put back.
scenario_cleanup() {
  rm -f "$system32/mem.log"
  [[ -n "$profile" ]] || return 0
  rm -f "$profile/mem.log"
  [[ ! -f "$E2E_WORK/kept.log" ]] || mv "$E2E_WORK/kept.log" "$profile/mem.log"
}
scenario_begin e2e_system_folder
start_desktop || exit 1
# The profile folder as Wine names it, through its drive's link. Asked
# once the desktop runs: with Wine started before it, the program's windows
# did not come on the virtual display.
profile=$(winepath -u "$(wine cmd /c 'echo %USERPROFILE%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
profile=$(realpath -e "$profile" 2>/dev/null)
in_prefix() { [[ -d "$profile" && "$profile" == "$prefix"/drive_c/* ]]; }
check "the profile folder is found in the prefix ($profile)" in_prefix || {
  scenario_end
  exit 1
}
[[ ! -f "$profile/mem.log" ]] || mv "$profile/mem.log" "$E2E_WORK/kept.log"
rm -f "$system32/mem.log"

start_program "$system32" || { echo "FAIL - the program did not start"; exit 1; }
check "started in the system folder, its icon docks" wait_until 10 icon_docked
check "logging on from the tray menu" set_logging 1
lines_in_profile() { test "$(log_line_count "$profile/mem.log")" -ge 2; }
check "mem.log grows in the profile folder" wait_until 10 lines_in_profile
well_formed() {
  [[ -f "$profile/mem.log" && -z "$(malformed_lines "$profile/mem.log")" ]] &&
    ends_with_line_end "$profile/mem.log"
}
check "every line there is well formed, CR LF" well_formed
check "no mem.log in the system folder" test ! -e "$system32/mem.log"
check "no error box" no_error_box
stop_program

scenario_end
