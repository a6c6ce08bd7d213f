#!/usr/bin/env bash
# The low-memory notification on a test server: the fake counters go green,
# red, red, yellow, then red again more than a minute after the first, the
# window hidden. Exactly two Notify calls with the exact arguments, the
# first withdrawn at yellow; a click from another peer, the server's signals
# of other actions or signatures and a click on the withdrawn one do
# nothing, the server's click shows the window.
# scenario: timeout=240
set -u
here=$(dirname "$0")
source "$here/notify_lib.sh"
notify_private_bus "$0" "$@"
scenario_begin notification

start_desktop || exit 1
require "the test server runs" notify_server_start
meminfo=$E2E_WORK/meminfo
fake_meminfo "$meminfo" 2097152 1048576
check "program starts and ticks" start_program --meminfo "$meminfo"
check "the icon docks in the tray" wait_until 10 icon_docked
sleep 1.5
check "green: nothing sent" test "$(notify_calls Notify)" -eq 0

notice() { # notice REPLACES BODY
  printf '{"app_name": ["s", "Pirkamérő"], "replaces_id": ["u", %d], "app_icon": ["s", "hu.pirkamero.Pirkamero-red"], "summary": ["s", "Figyelem! Nagyon alacsony érték!"], "body": ["s", "%s"], "actions": ["as", [["s", "default"], ["s", "Ablakban"]]], "hints": ["a{sv}", {"desktop-entry": ["s", "hu.pirkamero.Pirkamero"], "urgency": ["y", 2]}], "expire_timeout": ["i", -1]}' "$1" "$2"
}

fake_meminfo "$meminfo" 2097152 5120
check "red: a notification" wait_until 5 notify_calls_at_least Notify 1
first=$SECONDS
check "taken as done" wait_until 5 grep -qx 'pirkamero: notice: done' "$PROG_TRACE"
check "with the program's name, icon, the warning, the caption, the action and the hints" \
  notify_call_is Notify 1 "$(notice 0 ' 5.0 MB (0%) szabad')"
fake_meminfo "$meminfo" 2097152 7168
ticks=$(tick_count)
wait_until 5 ticks_beyond "$((ticks + 1))"
check "red again: none more" test "$(notify_calls Notify)" -eq 1
fake_meminfo "$meminfo" 2097152 524288
check "yellow: the one out is withdrawn" wait_until 5 notify_calls_at_least CloseNotification 1
check "by its id" notify_call_is CloseNotification 1 '{"id": ["u", 1]}'

# Red again more than a minute after the first.
while ((SECONDS - first < 62)); do sleep 1; done
fake_meminfo "$meminfo" 2097152 9216
check "red a minute later: the second" wait_until 5 notify_calls_at_least Notify 2
check "with its own tick's caption, replacing none (the first was withdrawn)" \
  notify_call_is Notify 2 "$(notice 0 ' 9.0 MB (0%) szabad')"
sleep 1.5
check "exactly two notifications and one withdrawal" \
  test "$(notify_calls Notify)/$(notify_calls CloseNotification)" = 2/1

notify forge 2
sleep 1.5
check "a click sent by another peer shows no window" test -z "$(main_window)"
check "nothing was traced of it" bash -c "! grep -q 'notice: clicked' '$PROG_TRACE'"
notify wrong 2
sleep 1.5
check "the server's signals that are no click show nothing" test -z "$(main_window)"
check "and the program still runs" program_running
notify click 1
sleep 1
check "a click on a notification no longer out shows nothing" test -z "$(main_window)"
notify click 2 test-token-1
check "the server's click shows the main window" wait_until 10 main_window_shown

stop_program
scenario_end
