#!/usr/bin/env bash
# End to end: the README's run command for the Windows edition with no
# display, as a new user meets it: it builds, starts the program on a
# virtual display with a tray host, says so and how to stop it, and the way
# it gives to stop it takes down everything it started.
# scenario: timeout=180
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
source "$here/../../e2e/windows_driver.sh"
scenario_begin e2e_run_script

out=$(mktemp)
(cd "$root" && exec env -u DISPLAY bash scripts/run.sh --windows) >"$out" 2>&1 </dev/null &
runner=$!
started=""
cleanup() {
  local pid
  kill "$runner" 2>/dev/null
  wait "$runner" 2>/dev/null
  # Whatever the script left behind, by the ids it had.
  for pid in $started; do kill "$pid" 2>/dev/null; done
  rm -f "$out"
}
scenario_on_exit cleanup

says_how_to_stop() { grep -q 'Stop it with Ctrl+C here, or: kill [0-9]' "$out"; }
check "it builds, starts and says how to stop it" wait_until 300 says_how_to_stop || {
  sed 's/^/  | /' "$out"
  exit 1
}
display=$(grep -o 'virtual display, :[0-9]*' "$out" | grep -o ':[0-9]*$')
stop_pid=$(grep -o 'or: kill [0-9]*' "$out" | grep -o '[0-9]*$')
named() { [[ -n "$1" ]]; }
check "it says it runs on a virtual display ($display)" named "$display"
export DISPLAY=$display
check "the program's icon docks in the tray host there" wait_until 30 icon_docked

# What it started: the display, the window manager, the tray host and the
# program, each a child of the script.
started=$(ps -o pid= --ppid "$stop_pid" | tr -s ' \n' ' ')
four_or_more() { (($(wc -w <<<"$started") >= 4)); }
check "Xvfb, openbox, trayer and the program run under it ($started)" four_or_more

kill "$stop_pid"
script_ended() { ! kill -0 "$stop_pid" 2>/dev/null; }
check "'kill $stop_pid', as it says, ends it" wait_until 30 script_ended
alive() { [[ -n "$(ps -o stat= -p "$1" | grep -v Z)" ]]; }
none_left() {
  local pid
  for pid in $started; do alive "$pid" && return 1; done
  return 0
}
check "and everything it started has stopped" wait_until 15 none_left
display_free() { [[ ! -e "/tmp/.X${display#:}-lock" ]]; }
check "the display is free again" wait_until 15 display_free

scenario_end
