#!/usr/bin/env bash
# "mem.log" refused in every way a desktop can refuse it, one cause after
# another in one run at 200 ms: read-only, a directory of that name, a link
# to /dev/full, a FIFO that nobody reads (which must not hold the program
# waiting for a reader). Each gives one error box captioned with the application
# title while the cause lasts, the window and the icon stay, and logging
# resumes once the cause is gone. A second program holding the file open
# for writing does not stop the log on Linux (no share modes; both append
# whole lines). At the end every line in the file is whole and well formed,
# and the file holds exactly the lines the program reported as written.
#
# The program runs as an unprivileged user: file modes do not bind root.
# scenario: timeout=180
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/linux_lib.sh"
scenario_begin linux_log_faults

home="$E2E_WORK/home"
user_dir "$home"
log="$home/mem.log"

start_desktop || exit 1
check "program starts as an unprivileged user and ticks" launch_program "$home" --user
check "it runs as that user" test "$(stat -c %u "/proc/$PROG_PID")" -eq "$FAULT_UID"
check "the icon docks" wait_until 10 icon_docked
check "TrackBar1 to 200 ms" fast_interval_of "$PROG_PID" "$PROG_TRACE"
set_logging 1
check "logging on writes mem.log" wait_until 5 test -s "$log"
main_win=$(main_window_of "$PROG_PID")

lines_now() { log_line_count "$log"; }
lines_beyond() { test "$(lines_now)" -gt "$1"; }

# fault NAME EXPECTED_MESSAGE BREAK FIX: one cause, from its start to its end.
fault() {
  local name=$1 message=$2 break_it=$3 fix_it=$4
  local reports failed lines caption title most
  reports=$(reports_shown "$PROG_TRACE")
  failed=$(log_failed_count "$PROG_TRACE")
  lines=$(lines_now)
  eval "$break_it"
  check "$name: an error box opens" wait_until 5 error_box_open
  caption=$(error_box_caption)
  title=$(last_report "$PROG_TRACE" | sed -n 's/^pirkamero: error: \[\(.*\)\] .*/\1/p')
  check "$name: its caption is the application title ($caption)" \
    test -n "$caption" -a "$caption" = "$title"
  check "$name: the message is \"$message\" ($(last_report "$PROG_TRACE"))" \
    error_box_says "$message"
  most=$(most_error_boxes_during 2)
  check "$name: one box at a time while the failure repeats (at most $most)" test "$most" -eq 1
  check "$name: the failure repeated meanwhile" \
    test "$(log_failed_count "$PROG_TRACE")" -ge $((failed + 5))
  check "$name: it was reported once" test "$(reports_shown "$PROG_TRACE")" -eq $((reports + 1))
  check "$name: the program runs on" program_running
  check "$name: the icon stays" icon_docked "$PROG_PID"
  check "$name: the main window is still there" test "$(main_window_of "$PROG_PID")" = "$main_win"
  eval "$fix_it"
  check "$name: logging works again once the cause is gone" wait_until 5 lines_beyond "$lines"
  check "$name: OK closes the box" close_error_box
  most=$(most_error_boxes_during 2)
  check "$name: no further box after the cause is gone" test "$most" -eq 0
}

fault "read-only" "I/O error 103" \
  'chmod 444 "$log"' \
  'chmod 644 "$log"'
# Each cause is swapped in for the file and the file swapped back, each in
# one step: no tick finds the name missing, so no line goes anywhere else.
swap="$home/swap"
fault "a directory named mem.log" "I/O error 103" \
  'mkdir "$swap" && exchange_paths "$swap" "$log"' \
  'exchange_paths "$swap" "$log" && rmdir "$swap"'
fault "a link to /dev/full" "I/O error 112" \
  'ln -s /dev/full "$swap" && exchange_paths "$swap" "$log"' \
  'exchange_paths "$swap" "$log" && rm "$swap"'
fault "a FIFO named mem.log without a reader" "I/O error 103" \
  'mkfifo -m 666 "$swap" && exchange_paths "$swap" "$log"' \
  'exchange_paths "$swap" "$log" && rm "$swap"'

# Another program appends its own lines, holding the file open for writing
# all the while. Nothing on Linux locks a file against a second writer, and
# the program asks for no lock: it keeps logging, and each writer's lines
# stay whole because each goes out in one O_APPEND write.
reports=$(reports_shown "$PROG_TRACE")
lines=$(lines_now)
(
  exec 3>>"$log"
  for i in $(seq 1 40); do
    printf 'other writer %d\n' "$i" >&3
    sleep 0.1
  done
) &
writer=$!
sleep 1
check "held open for writing by another program: no error box" no_error_box
wait "$writer"
check "held open for writing: logging went on meanwhile" lines_beyond $((lines + 10))
check "held open for writing: no failure reported" \
  test "$(reports_shown "$PROG_TRACE")" -eq "$reports"
check "held open for writing: the other writer's lines are all there" \
  test "$(grep -c '^other writer [0-9]*$' "$log")" -eq 40

# Stop logging, so the file and the trace agree when they are read.
set_logging 0
sleep 1
bad=$(malformed_lines "$log" '^other writer [0-9]+$' | head -n 3)
check "every line in mem.log is whole and well formed${bad:+ (not: $bad)}" test -z "$bad"
check "the file ends with a line end" ends_with_line_end "$log"
written=$(log_ok_count "$PROG_TRACE")
check "no line lost: the file holds each line reported written ($(lines_now) of $written)" \
  test "$(lines_now)" -eq "$written"
scenario_end
