# The Windows edition under faults, on Wine with the desktop harness. Needs
# PIRKAMERO_EXE, WINPROBE_EXE, HOLD_OPEN_EXE, PROC_STATS_EXE, KEY_RIGHTS_EXE
# and a private WINEPREFIX (their registration in tests/e2e/CMakeLists.txt
# sets them). Reuses the edition's own scenario driver
# (tests/e2e/windows_driver.sh: the tray icon under Wine, the popup menu,
# winprobe, the error boxes and the log's lines).
FAULTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$FAULTS_DIR/../e2e/windows_driver.sh"
source "$FAULTS_DIR/common.sh"
: "${HOLD_OPEN_EXE:?}" "${PROC_STATS_EXE:?}" "${KEY_RIGHTS_EXE:?}"

# Wine is stopped after each scenario (the prefix's wineserver with it),
# once the scenario's own clean-up has run.
scenario_on_exit 'wineserver -k 2>/dev/null || true'

# Shows the main window from the tray and moves TrackBar1 to its first
# position with a click on its thumb and Home: 200 ms.
fast_interval() {
  show_window || return 1
  sleep 0.5
  click_main 90 160 || return 1
  xdotool key Home
  sleep 0.5
  hide_main
}

# Lines the log gains per second over SECONDS.
line_rate() {
  local file=$1 seconds=$2 before
  before=$(log_line_count "$file")
  sleep "$seconds"
  echo $((($(log_line_count "$file") - before) / seconds))
}
lines_beyond() { test "$(log_line_count "$1")" -gt "$2"; }

# Windows handles of the program, from wineserver's process list.
win_handles() { wine "$PROC_STATS_EXE" pirkamero.exe 2>/dev/null | tr -d '\r' | awk '{ print $1 }'; }

# "Kilép" from the tray menu, tried again while the program runs.
quit_program() {
  local attempt
  for attempt in 1 2 3 4; do
    program_running || return 0
    tray_menu 2
    wait_until 10 bash -c "! kill -0 $PROG_PID 2>/dev/null" && return 0
    tray_retry "$attempt"
  done
  return 1
}

# The head of the scenarios that work the program fast: the desktop, the
# program started in DIR, its icon docked and TrackBar1 at 200 ms.
start_fast_program() {
  start_desktop || exit 1
  start_program "$1" || { echo "FAIL - the program did not start"; exit 1; }
  require "the icon docks" wait_until 10 icon_docked
  require "TrackBar1 to 200 ms" fast_interval
}
