#!/usr/bin/env bash
# The Windows edition on a file system that really fills up (a 16 kB tmpfs
# as its working folder): the write of a line that does not fit in the
# file's last page is taken in part and then refused. The program reports
# "I/O error 112." in one box and leaves no part of a line behind; once
# space is freed, logging resumes and every line in the file is whole.
# Mounting needs root, as the test command has.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/windows_lib.sh"
scenario_begin windows_full_disk
disk="$E2E_WORK/disk"
unmount_disk() {
  stop_program
  wineserver -k 2>/dev/null # it may hold the working folder
  mountpoint -q "$disk" && umount -l "$disk"
}
scenario_on_exit unmount_disk

mkdir -p "$disk"
require "a 16 kB file system is mounted" mount -t tmpfs -o size=16k,mode=0755 tmpfs "$disk"
log="$disk/mem.log"

# mem.log from an earlier run ends 10 bytes before the end of its page, so
# the next line can only be written in part once no page is left.
line_of_bytes() { # a well-formed line of exactly $1 bytes, CR LF included
  local prefix=$'1:00:00 AM Szabad mem\xF3ria: ' suffix=' kB ( 0.0 MB) 0%' digits
  digits=$(($1 - $(printf '%s' "$prefix$suffix" | LC_ALL=C wc -c) - 2))
  printf '%s%s%s\r\n' "$prefix" "$(printf '%0*d' "$digits" 0 | sed 's/^0/1/')" "$suffix"
}
{
  for _ in $(seq 1 63); do line_of_bytes 64; done
  line_of_bytes 54
} >"$E2E_WORK/earlier.log"
cp "$E2E_WORK/earlier.log" "$log"
require "the earlier log is 10 bytes short of a page" test "$(stat -c %s "$log")" -eq 4086
require "and well formed" test -z "$(malformed_lines "$log")"

start_fast_program "$disk"
dd if=/dev/zero of="$disk/filler" bs=1k 2>/dev/null
require "the file system is full" test "$(stat -f -c %a "$disk/")" -eq 0

require "logging on from the tray menu" set_logging 1
check "an error box opens" wait_until 10 one_error_box
check "it reads \"I/O error 112.\"" error_box_says "I/O error 112."
check "captioned with the application title ($(error_box_caption))" \
  grep -qE '^[0-9]+% szabad memória$' <<<"$(error_box_caption)"
most=$(most_error_boxes_during 3)
check "one box at a time while the disk stays full (at most $most)" test "$most" -eq 1
check "no part of a line was left in the file" cmp -s "$E2E_WORK/earlier.log" "$log"
check "the program runs on" program_running
check "the icon stays" icon_docked

rm "$disk/filler"
check "logging resumes once space is freed" wait_until 10 lines_beyond "$log" 64
check "OK closes the box" close_error_box
check "logging off from the tray menu" set_logging 0
sleep 1
cp "$log" "$E2E_WORK/after.log"
bad=$(malformed_lines "$E2E_WORK/after.log" | head -n 3 | cat -v)
check "every line is whole and well formed${bad:+ (not: $bad)}" test -z "$bad"
check "the file ends with CR LF" ends_with_line_end "$E2E_WORK/after.log"
check "the earlier lines are kept" cmp -s "$E2E_WORK/earlier.log" <(head -c 4086 "$E2E_WORK/after.log")
scenario_end
