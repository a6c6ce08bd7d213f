#!/usr/bin/env bash
# A server that takes three seconds to answer Notify, a few ticks: the
# program goes on ticking, sends nothing more while the answer is out, and
# the level that turned yellow meanwhile takes the notification back once
# its id is in.
# scenario:
set -u
here=$(dirname "$0")
source "$here/notify_lib.sh"
notify_private_bus "$0" "$@"
scenario_begin notification_slow

start_desktop || exit 1
require "the slow test server runs" notify_server_start slow
meminfo=$E2E_WORK/meminfo
fake_meminfo "$meminfo" 2097152 5120
check "the program starts in red and ticks" start_program --meminfo "$meminfo"
check "it sends at once" wait_until 5 notify_calls_at_least Notify 1
fake_meminfo "$meminfo" 2097152 524288
ticks=$(tick_count)
check "it goes on ticking while the answer is out" wait_until 5 ticks_beyond "$((ticks + 1))"
check "the server answers" wait_until 5 notify_calls_at_least answered 1
check "the notification is taken back" wait_until 5 notify_calls_at_least CloseNotification 1
line_of() { grep -n "^{\"call\": \"$1\"" "$NOTIFY_LOG" | head -n 1 | cut -d: -f1; }
check "only once the id was in" test "$(line_of answered)" -lt "$(line_of CloseNotification)"
check "though the level had turned yellow before" \
  test "$(grep -n 'level=yellow' "$PROG_TRACE" | head -n 1 | cut -d: -f1)" -lt \
  "$(grep -n 'notice: done' "$PROG_TRACE" | head -n 1 | cut -d: -f1)"
check "by the id the answer gave" notify_call_is CloseNotification 1 '{"id": ["u", 1]}'
sleep 1.5
check "one Notify, one CloseNotification" \
  test "$(notify_calls Notify)/$(notify_calls CloseNotification)" = 1/1
scenario_end
