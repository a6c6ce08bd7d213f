#!/usr/bin/env bash
# End to end: the program releases the main window's controls whenever it
# is hidden and builds them again at the next showing; the common-controls
# library, loaded at the first showing, stays (freed and loaded again at
# each showing, it left about 1.5 MB behind each time under Wine 10).
# After each release no window of the library's classes is left in the
# program and every window left answers; the About window works across a
# release, a showing and another release, and so does the error box of a
# read-only log that comes up while the window is hidden.
# scenario:
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/windows_driver.sh"

scenario_begin e2e_release
start_desktop || exit 1

silent_windows() { program_classes | awk -F'\t' '$2 != 1'; }
sliders_and_tips() {
  program_classes | grep -qx $'msctls_trackbar32\t1' && program_classes | grep -qx $'tooltips_class32\t1'
}
none_of_the_library() { [[ -n "$(program_classes)" && -z "$(library_windows)" && -z "$(silent_windows)" ]]; }
hide() {
  xdotool windowactivate --sync "$(main_window_id)" key alt+F4
  wait_until 5 main_hidden
}
show() {
  icon_double_click
  wait_until 10 main_visible
}
log_lines() { LC_ALL=C grep -c '' "$E2E_WORK/mem.log" 2>/dev/null || echo 0; }
log_grows() {
  local before
  before=$(log_lines)
  sleep 2.5
  (($(log_lines) > before))
}
about_button() { probe texts class:PirkameroTForm2 | grep -qx $'Button\tOK'; }

# The error box of a read-only log: up, readable, closed by its button.
error_box_round() {
  chmod a-w "$E2E_WORK/mem.log"
  check "$1: a read-only mem.log brings an error box" wait_until 10 one_error_box
  check "$1: the box reads 'I/O error 103.'" error_box_says "I/O error 103."
  chmod u+w "$E2E_WORK/mem.log"
  probe press 'class:#32770' OK
  check "$1: OK closes the box" wait_until 5 no_error_box
  check "$1: the log goes on" wait_until 10 log_grows
  check "$1: the program lives on" program_running
}
# The About window from the menu bar: up, its button there, closed by Enter.
about_round() {
  check "$1: the About window opens" open_about_by_keys
  check "$1: with its 'OK' button" about_button
  xdotool key Return
  check "$1: Enter closes it" wait_until 3 about_hidden
  check "$1: and the main window is enabled again" wait_until 3 main_enabled
}
# release_round NAME: hidden, the view and the About window go; the
# library stays.
release_round() {
  check "$1: Alt+F4 hides the window" hide
  sleep 2 # a tick for the release
  check "$1: the common controls stay in the process" common_controls_loaded
  check "$1: no window of their classes is left, all answer ($(library_windows | cut -f1 | tr '\n' ' '))" \
    wait_until 5 none_of_the_library
  check "$1: the program lives on" program_running
}

start_program "$E2E_WORK" || { echo "FAIL - the program did not start"; exit 1; }
check "the icon docks" wait_until 15 icon_docked
check "the first showing" show || exit 1
check "loads the common controls" common_controls_loaded
# Without these the checks after a release could pass on a probe that does
# not see the library's windows.
check "the probe finds the sliders and their tips" sliders_and_tips
about_round "first showing"
release_round "first release"

check "shown again" show
check "the common controls still there" common_controls_loaded
about_round "shown again"
release_round "second release"

tray_menu 0
check "logging switched on from the tray menu" wait_until 10 log_grows
error_box_round "after the second release"

check "shown once more" show
about_round "shown once more"
release_round "third release"
error_box_round "after the third release"

scenario_end
