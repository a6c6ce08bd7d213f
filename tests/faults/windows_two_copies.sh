#!/usr/bin/env bash
# Two copies of the Windows edition started at once in one folder, both
# logging at 200 ms into the same "mem.log". Each copy is driven through its
# own hidden window's controls (the slider's Home key, the check box's
# click), since two tray icons cannot be told apart from outside. Neither
# copy crashes, both write, and every line of the file is whole and well
# formed. A copy that finds the file held by the other tries again a few
# times; one held longer may report "I/O error 103.", and its boxes never
# stack.
# scenario: timeout=180
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/windows_lib.sh"
scenario_begin windows_two_copies
first="" second=""
stop_both() {
  local pid
  for pid in $first $second; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
}
scenario_on_exit stop_both

log="$E2E_WORK/mem.log"
forms() { probe list | awk -F'\t' '$2 == "PirkameroTForm1" { print $1 }'; }
two_forms() { test "$(forms | grep -c .)" -eq 2; }
both_running() { kill -0 "$first" 2>/dev/null && kill -0 "$second" 2>/dev/null; }
logging_of() { probe check "hwnd:$1" Naplózás; }

start_desktop || exit 1
# What Wine says for each copy (a server it could not reach, a fault) is
# kept for the diagnosis below.
(cd "$E2E_WORK" && exec wine "$PIRKAMERO_EXE" >/dev/null 2>"$E2E_WORK/first.err") &
first=$!
(cd "$E2E_WORK" && exec wine "$PIRKAMERO_EXE" >/dev/null 2>"$E2E_WORK/second.err") &
second=$!
# What there is when the two windows are not: each copy's state and what
# Wine printed for it, the processes and windows the probe lists.
copies_diagnosis() {
  local pid name
  for name in first second; do
    pid=${!name}
    if kill -0 "$pid" 2>/dev/null; then echo "    copy $pid runs"; else
      wait "$pid"
      echo "    copy $pid ended with $?"
    fi
    grep -v 'wine32\|multiarch\|dpkg --add-architecture\|apt-get install' "$E2E_WORK/$name.err" |
      tail -n 8 | sed "s/^/    copy $pid says: /"
  done
  probe processes | sed 's/^/    process /'
  probe list | sed 's/^/    window /'
}
check "both copies show their main window (hidden)" wait_until 30 two_forms || {
  copies_diagnosis
  scenario_end
  exit 1
}
check "both icons dock" wait_until 15 tray_icons_at_least 2

# Home on TrackBar1: 200 ms. The key goes to the control under the point,
# so a copy still busy starting (its view not yet built when asked, in
# the probe's 5 s) would get none, and log at 1000 ms: the point must hold
# the slider first, and the label read as a screen reader reads it tell the
# interval taken.
trackbar1_there() { probe slider "hwnd:$1" 90 160 >/dev/null; }
at_200_ms() { probe acc "hwnd:$1" | grep -qF '|Frissítés: 200 ms|'; }
for form in $(forms); do
  check "copy $form: TrackBar1 under the point" wait_until 15 trackbar1_there "$form"
  probe key "hwnd:$form" 90 160 36
  check "copy $form: 200 ms" wait_until 5 at_200_ms "$form"
  probe press "hwnd:$form" Naplózás
  check "copy $form: logging on" wait_until 5 eval '[[ $(logging_of '"$form"') == 1 ]]'
done
check "the log fills" wait_until 10 lines_beyond "$log" 0
rate=$(line_rate "$log" 10)
# When the rate is off: what each copy's window says (its interval, its
# figures, its box ticked), the boxes open, and the last lines.
rate_diagnosis() {
  local form
  for form in $(forms); do
    echo "    copy $form: logging $(logging_of "$form")"
    probe acc "hwnd:$form" | sed "s/^/    copy $form reads: /"
  done
  probe list | awk -F'\t' '$2 == "#32770"' | sed 's/^/    box /'
  tail -n 12 "$log" | cat -v | sed 's/^/    line /'
}
check "about ten lines a second from the two ($rate)" test "$rate" -ge 8 -a "$rate" -le 11 ||
  rate_diagnosis
most=$(most_error_boxes_during 10)
check "error boxes never stack (at most $most open at once, one per copy)" test "$most" -le 2
check "neither copy crashed" both_running

for form in $(forms); do
  probe press "hwnd:$form" Naplózás
  check "copy $form: logging off" wait_until 5 eval '[[ $(logging_of '"$form"') == 0 ]]'
done
sleep 1
bad=$(malformed_lines "$log" | head -n 3 | cat -v)
check "every line is whole and well formed${bad:+ (not: $bad)}" test -z "$bad"
check "the file ends with CR LF" ends_with_line_end "$log"
check "both still run" both_running
scenario_end
