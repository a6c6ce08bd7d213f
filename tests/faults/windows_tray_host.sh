#!/usr/bin/env bash
# The Windows edition and the tray host: absent at start and started
# later, killed and restarted at once, stopped for a while and started
# again. Each time the program's one icon docks (again) and the program
# runs on. No click on the icon here: right after a tray host restarts,
# Wine may still place the icon's input elsewhere, and a click there has
# been seen to land on the popup menu (see tests/README.md); clicking the
# icon is covered by the other scenarios.
# scenario: timeout=180
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/windows_lib.sh"
scenario_begin windows_tray_host

start_desktop || exit 1
tray_stop
start_program "$E2E_WORK" || { echo "FAIL - the program did not start"; exit 1; }
check "without a tray host no icon is docked" test "$(tray_icon_count)" -eq 0
sleep 2
tray_start || exit 1
check "absent at start, started later: the icon docks" wait_until 15 icon_docked
check "the program runs on" program_running

kill -9 "$DESKTOP_TRAY_PID"
wait "$DESKTOP_TRAY_PID" 2>/dev/null
DESKTOP_TRAY_PID=""
tray_start || exit 1
check "killed and restarted at once: the icon docks again" wait_until 15 icon_docked
check "the program runs on" program_running

tray_stop
sleep 4
check "the program runs on without a tray host" program_running
tray_start || exit 1
check "stopped for a while and started again: the icon docks again" wait_until 15 icon_docked
sleep 2
check "exactly one icon" test "$(tray_icon_count)" -eq 1
check "the program runs on" program_running
scenario_end
