#!/usr/bin/env bash
# A file system that really fills up (a 16 kB tmpfs in the program's own
# mount namespace): the write of a line that does not fit in the file's last
# page is taken partly and then refused. The program reports "I/O error
# 112" in one box and leaves no half line behind; once space is freed,
# logging resumes and every line in the file is whole.
# scenario: timeout=120
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/linux_lib.sh"
scenario_begin linux_full_disk

disk="$E2E_WORK/disk"
mkdir -p "$disk"

start_desktop || exit 1
# The tmpfs is mounted over the working folder before the program starts in
# it; from outside it is reached through /proc/PID/cwd.
check "program starts on a 16 kB file system" \
  launch_program "$disk" --ns 'mount -t tmpfs -o size=16k,mode=0755 tmpfs "$PWD" && cd "$PWD"'
fs="/proc/$PROG_PID/cwd"
check "its working folder is the small file system" \
  test "$(stat -f -c %T "$fs/")" = tmpfs
check "the icon docks" wait_until 10 icon_docked
check "TrackBar1 to 200 ms" fast_interval_of "$PROG_PID" "$PROG_TRACE"

# mem.log from an earlier run ends 10 bytes before the end of its page, so
# the next line can only be written in part once no page is left.
line_of_bytes() { # a well-formed line of exactly $1 bytes, line end included
  local prefix="00:00:00 Szabad memória: " suffix=" kB ( 0.0 MB) 0%" digits
  digits=$(($1 - $(printf '%s' "$prefix$suffix" | wc -c) - 1))
  printf '%s%s%s\n' "$prefix" "$(printf '%0*d' "$digits" 0 | sed 's/^0/1/')" "$suffix"
}
{
  for _ in $(seq 1 63); do line_of_bytes 64; done
  line_of_bytes 54
} >"$E2E_WORK/earlier.log"
cp "$E2E_WORK/earlier.log" "$fs/mem.log"
check "the earlier log is 10 bytes short of a page" test "$(stat -c %s "$fs/mem.log")" -eq 4086
dd if=/dev/zero of="$fs/filler" bs=1k 2>/dev/null
check "the file system is full" test "$(stat -f -c %a "$fs/")" -eq 0

set_logging 1
check "an error box opens" wait_until 5 error_box_open
check "its message is I/O error 112 ($(last_report "$PROG_TRACE"))" \
  error_box_says 'I/O error 112'
check "its caption is the application title ($(error_box_caption))" \
  grep -qE '^[0-9]+% szabad memória$' <<<"$(error_box_caption)"
most=$(most_error_boxes_during 2)
check "one box at a time while the disk stays full (at most $most)" test "$most" -eq 1
check "writes failed meanwhile ($(log_failed_count "$PROG_TRACE"))" \
  test "$(log_failed_count "$PROG_TRACE")" -ge 5
check "no part of a line was left in the file" cmp -s "$E2E_WORK/earlier.log" "$fs/mem.log"
check "the program runs on" program_running
check "the icon stays" icon_docked "$PROG_PID"

rm "$fs/filler"
log_grew() { test "$(stat -c %s "$fs/mem.log")" -gt 4086; }
check "logging resumes once space is freed" wait_until 5 log_grew
close_error_box
sleep 1
set_logging 0
sleep 0.5
cp "$fs/mem.log" "$E2E_WORK/after.log"
bad=$(malformed_lines "$E2E_WORK/after.log" | head -n 3)
check "every line is whole and well formed${bad:+ (not: $bad)}" test -z "$bad"
check "the file ends with a line end" ends_with_line_end "$E2E_WORK/after.log"
check "the earlier lines are kept" \
  cmp -s "$E2E_WORK/earlier.log" <(head -c 4086 "$E2E_WORK/after.log")
written=$(log_ok_count "$PROG_TRACE")
check "the file holds the earlier lines and each line reported written ($written)" \
  test "$(log_line_count "$E2E_WORK/after.log")" -eq $((64 + written))
scenario_end
