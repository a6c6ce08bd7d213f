#!/usr/bin/env bash
# A peer that calls the icon's item and menu wrongly, on a private session
# bus with the test watcher: wrong argument types, descriptors, 1 MB strings
# and 100,000-element arrays (wrong_calls.py). Every call is answered, the
# program stays up with no more descriptors than before and its memory
# flat, the menu still answers, and Kilép through the menu still ends it
# with 0. Before those, bursts of larger calls (bus_burst.py) must leave
# its anonymous memory where it was. Re-runs itself inside dbus-run-session.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
source "$here/../../faults/linux_bus_burst_lib.sh"
sni_private_bus "$0" "$@"
scenario_on_exit sni_cleanup
scenario_begin wrong_calls

# Growth of the resident set allowed over the rounds after the first: 20
# rounds send 120 strings of 1 MB and 80 arrays of 100,000 elements, so a
# leak of 1 MB a call would pass it six times over.
rss_slack_kb=20480
rounds=20
# What the bursts may leave behind: each sends over 70 MB, so memory kept
# from one of them, let alone from each, is far past it.
anon_slack_kb=256
bursts=5

start_desktop --no-tray || exit 1
watcher_start || exit 1
check "program starts" start_program
check "the icon registers" wait_until 10 item_registered
name=$(sni items | head -n 1 | cut -d/ -f1)
check "the program's connection ($name)" test -n "$name"

descriptors() { ls "/proc/$PROG_PID/fd" 2>/dev/null | wc -l; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$PROG_PID/status" 2>/dev/null; }

# The call that once ended the program: an EventGroup of plain ids.
answer=$(dbus-send --session --print-reply --dest="$name" /MenuBar \
  com.canonical.dbusmenu.EventGroup array:int32:1 2>&1)
check "dbus-send EventGroup array:int32:1 answers InvalidArgs" \
  grep -q 'org.freedesktop.DBus.Error.InvalidArgs' <<<"$answer"
check "and the program runs on" program_running

# The bursts come before any other large call, so that nothing a large
# message left is counted in "before".
anon_before=$(bus_anon_kb "$PROG_PID")
bus_burst "$name" "$bursts" >"$E2E_WORK/bursts.log" 2>&1
check "$bursts bursts of large calls, each refused ($(tail -n 1 "$E2E_WORK/bursts.log"))" \
  grep -q "^round $bursts: " "$E2E_WORK/bursts.log"
anon_after=$(bus_anon_kb "$PROG_PID")
check "anonymous memory back: ${anon_before:-?} kB before, ${anon_after:-?} kB after (at most $anon_slack_kb kB more)" \
  test -n "$anon_before" -a -n "$anon_after" -a "$((${anon_after:-0} - ${anon_before:-0}))" -le "$anon_slack_kb"

# One round first: whatever the first calls allocate for good is there
# before the count.
"$SNI_PY" "$here/wrong_calls.py" "$name" 1 >"$E2E_WORK/first.log" 2>&1
check "the first round is answered as expected ($(tail -n 1 "$E2E_WORK/first.log"))" \
  grep -q '^descriptors sent' "$E2E_WORK/first.log"
fds_before=$(descriptors)
rss_before=$(rss_kb)
"$SNI_PY" "$here/wrong_calls.py" "$name" "$rounds" >"$E2E_WORK/rounds.log" 2>&1
check "$rounds rounds more, each call answered as expected ($(tail -n 1 "$E2E_WORK/rounds.log"))" \
  grep -q '^descriptors sent' "$E2E_WORK/rounds.log"
check "the program runs on" program_running
sleep 1
fds_after=$(descriptors)
rss_after=$(rss_kb)
check "no more descriptors held than before ($fds_before, now $fds_after)" \
  test "$fds_after" -gt 0 -a "$fds_after" -le "$fds_before"
check "resident memory flat: ${rss_before:-?} kB, now ${rss_after:-?} kB (at most $rss_slack_kb kB more)" \
  test -n "$rss_after" -a "$((rss_after - ${rss_before:-0}))" -le "$rss_slack_kb"

check "the menu still answers" wait_until 5 layout_is \
  "1 _Naplózás checkmark 0|2 _Ablakban - -1|3 _Kilép - -1"
sni event 3
await_exit 5
check "Kilép through the menu ends the program with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
scenario_end
