#!/usr/bin/env bash
# A server that answers Notify with an error or with a reply of the wrong
# type, and no server at all: the program goes on ticking, shows no error,
# sends once at the turn to red and not again while red lasts, has nothing
# to withdraw at yellow, and tries again at the next turn to red.
# scenario:
set -u
here=$(dirname "$0")
source "$here/notify_lib.sh"
notify_private_bus "$0" "$@"
scenario_begin notification_refused

start_desktop || exit 1
meminfo=$E2E_WORK/meminfo

# Waits for COUNT more ticks than there are now.
more_ticks() {
  local ticks
  ticks=$(tick_count)
  wait_until 10 ticks_beyond "$((ticks + $1 - 1))"
}

for mode in error wrong none; do
  if [[ $mode != none ]]; then
    require "the test server runs ($mode)" notify_server_start "$mode"
  fi
  fake_meminfo "$meminfo" 2097152 5120
  check "$mode: the program starts in red and ticks" start_program --meminfo "$meminfo"
  check "$mode: the icon docks in the tray" wait_until 10 icon_docked
  check "$mode: it goes on ticking" more_ticks 3
  check "$mode: it tried once" test "$(grep -c 'notice: send' "$PROG_TRACE")" -eq 1
  check "$mode: and took it as not done" wait_until 5 grep -qx 'pirkamero: notice: not done' "$PROG_TRACE"
  fake_meminfo "$meminfo" 2097152 524288
  check "$mode: yellow ticks" more_ticks 2
  check "$mode: nothing to withdraw" test "$(grep -c 'notice: withdraw' "$PROG_TRACE")" -eq 0
  fake_meminfo "$meminfo" 2097152 7168
  check "$mode: red again ticks" more_ticks 2
  check "$mode: tried again at the turn" test "$(grep -c 'notice: send' "$PROG_TRACE")" -eq 2
  check "$mode: no error shown" test "$(reports_shown)" -eq 0
  check "$mode: no window shown" test -z "$(main_window)"
  if [[ $mode != none ]]; then
    check "$mode: the server had two calls, both Notify" \
      test "$(notify_calls Notify)/$(notify_calls CloseNotification)" = 2/0
  fi
  stop_program
  notify_server_stop
done
scenario_end
