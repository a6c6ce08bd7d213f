#!/usr/bin/env bash
# Two copies of the program started at once in the same folder, both
# logging at 200 ms into the same "mem.log": neither crashes nor reports an
# error, and the file stays well formed line by line (each line goes out
# in one O_APPEND write), holding exactly the lines both reported written.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/linux_lib.sh"
scenario_begin linux_two_copies
scenario_on_exit 'stop_copies'

dir="$E2E_WORK/shared"
mkdir -p "$dir"
log="$dir/mem.log"
trace_a="$E2E_WORK/trace_a.log"
trace_b="$E2E_WORK/trace_b.log"
pid_a=""
pid_b=""
stop_copies() {
  local pid
  for pid in $pid_a $pid_b; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  pid_a=""
  pid_b=""
}
ticked() { grep -q '^pirkamero: tick:' "$1"; }

start_desktop || exit 1
launch "$trace_a" "$dir" --no-wait
pid_a=$LAUNCHED_PID
launch "$trace_b" "$dir" --no-wait
pid_b=$LAUNCHED_PID
check "copy A starts and ticks" wait_until 20 ticked "$trace_a"
check "copy B starts and ticks" wait_until 20 ticked "$trace_b"
check "both icons dock" wait_until 10 bash -c "test \$(source '$here/../e2e/desktop.sh'; tray_icon_count) -eq 2"
check "copy A to 200 ms" fast_interval_of "$pid_a" "$trace_a"
check "copy B to 200 ms" fast_interval_of "$pid_b" "$trace_b"
set_logging 1 "$pid_a" "$trace_a"
set_logging 1 "$pid_b" "$trace_b"
sleep 20
set_logging 0 "$pid_a" "$trace_a"
set_logging 0 "$pid_b" "$trace_b"
sleep 1

check "copy A runs on" kill -0 "$pid_a"
check "copy B runs on" kill -0 "$pid_b"
ok_a=$(log_ok_count "$trace_a")
ok_b=$(log_ok_count "$trace_b")
check "both logged (A $ok_a, B $ok_b lines)" test "$ok_a" -ge 50 -a "$ok_b" -ge 50
check "no failure and no error box" \
  test "$(($(log_failed_count "$trace_a") + $(log_failed_count "$trace_b")))" -eq 0 -a "$(error_box_count)" -eq 0
bad=$(malformed_lines "$log" | head -n 3)
check "every line is whole and well formed${bad:+ (not: $bad)}" test -z "$bad"
check "the file ends with a line end" ends_with_line_end "$log"
check "it holds every line both wrote ($(log_line_count "$log") = $ok_a + $ok_b)" \
  test "$(log_line_count "$log")" -eq $((ok_a + ok_b))
scenario_end
