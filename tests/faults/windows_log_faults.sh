#!/usr/bin/env bash
# The Windows edition with "mem.log" refused, one cause after another at
# 200 ms: read-only, a directory of that name, held open for writing by
# another program (without letting others write), a link to /dev/full.
# Each gives one error box captioned with the application title while it
# lasts ("I/O error 103." for a refused open, "I/O error 112." for a full
# disk), the program and its icon stay, and logging resumes once the cause
# is gone. At the end every line is whole, in code page 1252, CR LF.
# scenario: timeout=300
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/windows_lib.sh"
scenario_begin windows_log_faults

log="$E2E_WORK/mem.log"
start_fast_program "$E2E_WORK"
require "logging on from the tray menu" set_logging 1
check "logging writes mem.log" wait_until 10 lines_beyond "$log" 2
rate=$(line_rate "$log" 3)
check "about five lines a second at 200 ms ($rate)" test "$rate" -ge 4 -a "$rate" -le 6

# fault NAME MESSAGE BREAK FIX
fault() {
  local name=$1 message=$2 break_it=$3 fix_it=$4 lines caption most
  lines=$(log_line_count "$log")
  eval "$break_it"
  check "$name: an error box opens" wait_until 10 one_error_box
  caption=$(error_box_caption)
  check "$name: captioned with the application title ($caption)" \
    grep -qE '^[0-9]+% szabad memória$' <<<"$caption"
  check "$name: it reads \"$message\"" error_box_says "$message"
  most=$(most_error_boxes_during 3)
  check "$name: one box at a time while the failure repeats (at most $most)" test "$most" -eq 1
  check "$name: the program runs on" program_running
  check "$name: the icon stays" icon_docked
  eval "$fix_it"
  check "$name: logging works again once the cause is gone" wait_until 5 lines_beyond "$log" "$lines"
  check "$name: OK closes the box" close_error_box
  most=$(most_error_boxes_during 2)
  check "$name: no further box" test "$most" -eq 0
}

fault "read-only" "I/O error 103." \
  'chmod 444 "$log"' \
  'chmod 644 "$log"'
# At 200 ms a tick may create mem.log again between moving it away and
# making the folder: its line joins the kept ones and the folder is tried
# again.
fault "a directory named mem.log" "I/O error 103." \
  'mv "$log" "$E2E_WORK/kept.log" && until mkdir "$log" 2>/dev/null; do cat "$log" >>"$E2E_WORK/kept.log" && rm -f "$log"; done' \
  'rmdir "$log" && mv -T "$E2E_WORK/kept.log" "$log"'
holder=""
fault "held open for writing by another program" "I/O error 103." \
  '(cd "$E2E_WORK" && exec wine "$HOLD_OPEN_EXE" mem.log 6 >"$E2E_WORK/held" 2>/dev/null) & holder=$!; wait_until 20 grep -q held "$E2E_WORK/held"' \
  'wait "$holder"'
# Swapped in by a rename, in one step, for the same reason.
fault "a link to /dev/full" "I/O error 112." \
  'cp "$log" "$E2E_WORK/kept.log" && ln -s /dev/full "$E2E_WORK/full" && mv -T "$E2E_WORK/full" "$log"' \
  'mv -T "$E2E_WORK/kept.log" "$log"'

check "logging off from the tray menu" set_logging 0
sleep 1
bad=$(malformed_lines "$log" | head -n 3 | cat -v)
check "every line is whole and well formed${bad:+ (not: $bad)}" test -z "$bad"
check "the file ends with CR LF" ends_with_line_end "$log"
scenario_end
